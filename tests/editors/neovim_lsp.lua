-- Neovim's built-in language client on fsmgen-lsp, headless, as the
-- init.lua that runs it set it up (tests/editors/neovim_docs.lua runs this
-- under each init.lua of docs/editors.md): the file type of a description
-- starts the server on it, and each request's result, read as the
-- protocol defines it, is checked against the description's text and
-- against fsmgen-check and fsmgen-fmt run on the same text. Run with
-- FSMGEN_LSP, FSMGEN_CHECK, FSMGEN_FMT and FSMGEN_DESCRIPTION (the
-- description, which is read, never written) in the environment, and
-- _G.fsmgen_exited set to the server's exit code and signal when it exits.
-- It prints a line for each check and quits with status 1 when one failed.

local env = {}

local TIMEOUT = 10000
local failed = 0

local function say(line)
  io.stdout:write(line, '\n')
end

local function check(name, ok, detail)
  if ok then
    say('ok: ' .. name)
  else
    failed = failed + 1
    say('FAILED: ' .. name .. (detail and (': ' .. detail) or ''))
  end
end

local function show(value)
  return vim.inspect(value, { newline = ' ', indent = '' })
end

-- The buffer's text, with a newline after every line as the file has.
local function text_of(buffer)
  return table.concat(vim.api.nvim_buf_get_lines(buffer, 0, -1, true),
                      '\n') .. '\n'
end

-- Runs a program on text given as a file of its own; its output and status.
local function run(program, args, text)
  local file = vim.fn.tempname() .. '.fsm'
  local out = io.open(file, 'w')
  out:write(text)
  out:close()
  local command = { program }
  vim.list_extend(command, args)
  table.insert(command, file)
  local output = vim.fn.system(command)
  local status = vim.v.shell_error
  os.remove(file)
  return output, status
end

-- fsmgen-check's findings of the text, as the diagnostics that should
-- stand for them: 0-based line and character, the protocol's severity.
local SEVERITY = { error = 1, warning = 2 }
local function findings(text)
  local output = run(env.FSMGEN_CHECK, { '--format=json' }, text)
  local report = vim.fn.json_decode(output)
  local found = {}
  for _, finding in ipairs(report.files[1].findings) do
    table.insert(found, { line = finding.line - 1,
                          character = finding.column - 1,
                          severity = SEVERITY[finding.severity],
                          message = finding.message })
  end
  table.sort(found, function(a, b)
    return a.line < b.line or (a.line == b.line and a.character < b.character)
  end)
  return found
end

-- The buffer's diagnostics in the same form, and whether each one's message
-- holds the finding's message.
local function diagnostics_match(buffer, expected)
  local got = vim.diagnostic.get(buffer)
  if #got ~= #expected then return false, got end
  table.sort(got, function(a, b)
    return a.lnum < b.lnum or (a.lnum == b.lnum and a.col < b.col)
  end)
  for i, want in ipairs(expected) do
    local d = got[i]
    if d.lnum ~= want.line or d.col ~= want.character or
       d.severity ~= want.severity or
       not d.message:find(want.message, 1, true) then
      return false, got
    end
  end
  return true, got
end

-- Waits for the buffer's diagnostics to match the findings expected.
local function check_diagnostics(name, buffer, expected)
  local got
  check(name, vim.wait(TIMEOUT, function()
    local ok
    ok, got = diagnostics_match(buffer, expected)
    return ok
  end, 20), show(got) .. ' for ' .. show(expected))
end

-- Every place (0-based line and character) where word stands as a name.
local function occurrences(buffer, word)
  local places = {}
  for number, line in ipairs(vim.api.nvim_buf_get_lines(buffer, 0, -1, true)) do
    local from = 1
    while true do
      local first, last = line:find('%f[%w_]' .. word .. '%f[^%w_]', from)
      if not first then break end
      table.insert(places, { line = number - 1, character = first - 1 })
      from = last + 1
    end
  end
  return places
end

local function same_places(a, b)
  local key = function(p) return p.line .. ':' .. p.character end
  local seen = {}
  for _, p in ipairs(a) do seen[key(p)] = (seen[key(p)] or 0) + 1 end
  for _, p in ipairs(b) do
    if not seen[key(p)] then return false end
    seen[key(p)] = seen[key(p)] - 1
    if seen[key(p)] == 0 then seen[key(p)] = nil end
  end
  return #a == #b and next(seen) == nil
end

-- A Location, a list of them or of LocationLinks: their uris and starts.
local function locations(result)
  if result == nil or result == vim.NIL then return {} end
  if result.uri or result.targetUri then result = { result } end
  local places = {}
  for _, l in ipairs(result) do
    local range = l.targetSelectionRange or l.range
    table.insert(places, { uri = l.uri or l.targetUri,
                           line = range.start.line,
                           character = range.start.character })
  end
  return places
end

-- The text of a Hover's contents: MarkupContent, a MarkedString or a list.
local function hover_text(contents)
  if type(contents) == 'string' then return contents end
  if contents.value then return contents.value end
  local parts = {}
  for _, part in ipairs(contents) do table.insert(parts, hover_text(part)) end
  return table.concat(parts, '\n')
end

local function main()
  for _, name in ipairs({ 'FSMGEN_LSP', 'FSMGEN_CHECK', 'FSMGEN_FMT',
                          'FSMGEN_DESCRIPTION' }) do
    env[name] = os.getenv(name)
    assert(env[name], name .. ' is not set')
  end
  vim.cmd('edit ' .. vim.fn.fnameescape(env.FSMGEN_DESCRIPTION))
  local buffer = vim.api.nvim_get_current_buf()
  check('the file type is fsm', vim.bo[buffer].filetype == 'fsm',
        vim.bo[buffer].filetype)
  check('the folder of the installed Vim files is searched',
        vim.tbl_contains(vim.opt.runtimepath:get(), '/usr/share/vim/vimfiles'),
        vim.o.runtimepath)
  local client_id
  vim.wait(TIMEOUT, function()
    for id, c in pairs(vim.lsp.buf_get_clients(buffer)) do
      if c.name == 'fsmgen-lsp' then client_id = id end
    end
    return client_id ~= nil
  end, 20)
  check('the client started', client_id ~= nil)
  if client_id == nil then return end
  local client = vim.lsp.get_client_by_id(client_id)
  check('the server initialized',
        vim.wait(TIMEOUT, function() return client.initialized end, 20))
  local uri = vim.uri_from_bufnr(buffer)
  local document = { uri = uri }

  local function request(method, params)
    local answer, err = client.request_sync(method, params, TIMEOUT, buffer)
    if answer == nil then return nil, err end
    if answer.err then return nil, show(answer.err) end
    return answer.result
  end
  local function at(place, extra)
    local params = { textDocument = document,
                     position = { line = place.line,
                                  character = place.character } }
    return vim.tbl_extend('force', params, extra or {})
  end

  -- Diagnostics: fsmgen-check's findings of the text, each in its place.
  local expected = findings(text_of(buffer))
  check('the description has a finding to show', #expected > 0)
  check_diagnostics('diagnostics arrive as fsmgen-check finds', buffer,
                    expected)

  -- The state Closed: named on the Initial line, declared, and the target
  -- of two transitions.
  local closed = occurrences(buffer, 'Closed')
  local declared
  for _, place in ipairs(closed) do
    local line = vim.api.nvim_buf_get_lines(buffer, place.line,
                                            place.line + 1, true)[1]
    if line:match('^%s*Closed%s*$') then declared = place end
  end
  assert(#closed == 4 and declared, 'the description has changed')
  local target = closed[#closed]

  local result, err = request('textDocument/definition', at(target))
  local found = locations(result)
  check('definition jumps to the declaration',
        #found == 1 and found[1].uri == uri and
        found[1].line == declared.line and
        found[1].character == declared.character, err or show(result))

  result, err = request('textDocument/references',
                        at(target, { context = { includeDeclaration = true } }))
  found = locations(result)
  local all_here = true
  for _, place in ipairs(found) do all_here = all_here and place.uri == uri end
  check('references are every use and the declaration',
        all_here and same_places(found, closed), err or show(result))

  result, err = request('textDocument/hover', at(target))
  local text = result and result ~= vim.NIL and hover_text(result.contents)
  check('hover describes the state', text and text:find('Closed', 1, true),
        err or show(result))

  -- Completion where a transition's target is typed: the states.
  result, err = request('textDocument/completion', at(closed[3]))
  local labels = {}
  if result and result ~= vim.NIL then
    for _, item in ipairs(result.items or result) do labels[item.label] = true end
  end
  check('completion offers the states at a target',
        labels.Closed and labels.Opened and labels.Locked and labels.Lost,
        err or show(vim.tbl_keys(labels)))

  -- The call hierarchy through the client's own commands, which list the
  -- calls in the quickfix list: what leads to Closed, where Closed leads.
  local function calls(command)
    vim.fn.setqflist({}, 'r', { items = {} })
    vim.api.nvim_win_set_cursor(0, { target.line + 1, target.character })
    vim.lsp.buf[command]()
    vim.wait(TIMEOUT, function() return #vim.fn.getqflist() > 0 end, 20)
    local listed = {}
    for _, item in ipairs(vim.fn.getqflist()) do
      table.insert(listed, item.text .. ':' .. item.lnum)
    end
    vim.cmd('cclose')
    table.sort(listed)
    return table.concat(listed, ' ')
  end
  local listed = calls('incoming_calls')
  check('incoming calls are the states whose transitions enter the state',
        listed == 'Locked:14 Opened:12', listed)
  target = occurrences(buffer, 'Closed')[2]
  listed = calls('outgoing_calls')
  check('outgoing calls are where the state\'s transitions lead',
        listed == 'Locked:8 Opened:7', listed)

  -- Inlay hints: this client does not ask for them; the raw request. The
  -- transition of Locked also runs Locked's exit action.
  local unlock = occurrences(buffer, 'Unlock')[1]
  local answers = vim.lsp.buf_request_sync(buffer, 'textDocument/inlayHint', {
    textDocument = document,
    range = { start = { line = 0, character = 0 },
              ['end'] = { line = vim.api.nvim_buf_line_count(buffer),
                          character = 0 } } }, TIMEOUT)
  local hints = answers and answers[client_id] and answers[client_id].result
  check('an inlay hint tells the exit action a transition runs',
        type(hints) == 'table' and #hints == 1 and
        hints[1].label == 'exit Unlatch' and
        hints[1].position.line == unlock.line, show(answers))

  -- An edit inside a line (sent as a change of that range when the server
  -- takes incremental changes): transitions into Lost, which then draws no
  -- warning, on an event twice, an error; the diagnostics follow
  -- fsmgen-check on the new text.
  local locked = occurrences(buffer, 'Unlock')[1]
  vim.api.nvim_buf_set_text(buffer, locked.line, locked.character,
                            locked.line, locked.character,
                            { 'Fall Lost {} Fall Opened {} ' })
  local after = findings(text_of(buffer))
  check('the edit changes the findings',
        #after == 1 and after[1].severity == SEVERITY.error, show(after))
  check_diagnostics('diagnostics follow the edit', buffer, after)

  -- Rename: every place that names Closed names Shut, nothing else changes.
  target = occurrences(buffer, 'Closed')[4]
  local before = text_of(buffer)
  result, err = request('textDocument/rename',
                        at(target, { newName = 'Shut' }))
  if result and result ~= vim.NIL then
    vim.lsp.util.apply_workspace_edit(result, client.offset_encoding)
  end
  local renamed = before:gsub('%f[%w_]Closed%f[^%w_]', 'Shut')
  check('rename edits every occurrence in the buffer',
        text_of(buffer) == renamed, err or show(result))

  -- Formatting: the buffer becomes what fsmgen-fmt makes of its text.
  before = text_of(buffer)
  local formatted, status = run(env.FSMGEN_FMT, {}, before)
  assert(status == 0 and formatted ~= before, 'fsmgen-fmt: ' .. formatted)
  result, err = request('textDocument/formatting', {
    textDocument = document, options = { tabSize = 2, insertSpaces = true } })
  if result and result ~= vim.NIL then
    vim.lsp.util.apply_text_edits(result, buffer, client.offset_encoding)
  end
  check('formatting lays the buffer out as fsmgen-fmt',
        text_of(buffer) == formatted, err or show(result))

  -- Closing the description, then the client: the server exits cleanly.
  vim.api.nvim_buf_delete(buffer, { force = true })
  vim.lsp.stop_client(client_id)
  check('the server exits with status 0 when the client stops',
        vim.wait(TIMEOUT, function() return _G.fsmgen_exited ~= nil end, 20)
        and _G.fsmgen_exited[1] == 0 and _G.fsmgen_exited[2] == 0,
        show(_G.fsmgen_exited))
end

local ok, problem = pcall(main)
if not ok then
  failed = failed + 1
  say('FAILED: ' .. tostring(problem))
end
say(failed == 0 and 'all passed' or (failed .. ' failed'))
io.stdout:flush()
vim.cmd(failed == 0 and 'qall!' or 'cquit!')
