-- Runs tests/editors/neovim_lsp.lua under each init.lua of docs/editors.md
-- as the doc writes it: each ```lua block of its Neovim section is copied
-- out byte for byte into a file of its own, and a Neovim started with that
-- file as its init.lua (and nothing else of the user's) runs the checks.
-- A block for a later Neovim than this one is only compiled. Run as
--   nvim --headless -u NONE -i NONE -n -c 'luafile neovim_docs.lua'
-- with FSMGEN_DOC (docs/editors.md) and FSMGEN_CHECKS (neovim_lsp.lua) in
-- the environment besides neovim_lsp.lua's own, and fsmgen-lsp on the PATH.

local function say(line) io.stdout:write(line, '\n') end

-- The blocks of the doc's Neovim section, in order.
local function blocks(doc)
  local found, block, inSection = {}, nil, false
  for line in io.lines(doc) do
    if line:match('^## ') then inSection = line == '## Neovim' end
    if block then
      if line == '```' then
        table.insert(found, table.concat(block, '\n') .. '\n')
        block = nil
      else
        table.insert(block, line)
      end
    elseif inSection and line == '```lua' then
      block = {}
    end
  end
  return found
end

-- Before the init.lua runs: the exit of every server the client starts is
-- noted for the checks, whichever way the block starts it.
local HOOK = [[lua
local start_client = vim.lsp.start_client
vim.lsp.start_client = function(config)
  local on_exit = config.on_exit
  config.on_exit = function(code, signal, id)
    _G.fsmgen_exited = { code, signal }
    if on_exit then on_exit(code, signal, id) end
  end
  return start_client(config)
end]]

local function main()
  local doc, checks = os.getenv('FSMGEN_DOC'), os.getenv('FSMGEN_CHECKS')
  assert(doc and checks, 'FSMGEN_DOC and FSMGEN_CHECKS must be set')
  local found = blocks(doc)
  if #found ~= 2 then
    say('FAILED: the Neovim section of ' .. doc .. ' has ' .. #found ..
        ' lua blocks, not 2')
    return false
  end
  local ok = true
  for number, text in ipairs(found) do
    local version = text:match('^%-%- init%.lua for Neovim (%d+%.%d+)')
    if not version then
      say('FAILED: block ' .. number .. ' names no Neovim version')
      ok = false
    elseif vim.fn.has('nvim-' .. version) == 0 then
      local compiled, problem = loadstring(text)
      say((compiled and 'ok' or 'FAILED') .. ': the block for Neovim ' ..
          version .. ' compiles (this Neovim is older: not run)' ..
          (problem and (': ' .. problem) or ''))
      ok = ok and compiled ~= nil
    else
      local init = vim.fn.tempname() .. '.lua'
      local out = io.open(init, 'w')
      out:write(text)
      out:close()
      say('-- the init.lua for Neovim ' .. version)
      local output = vim.fn.system({ vim.v.progpath, '--headless', '-i',
                                     'NONE', '-n', '--cmd', HOOK, '-u', init,
                                     '-c', 'luafile ' .. checks })
      io.stdout:write(output)
      ok = ok and vim.v.shell_error == 0
      os.remove(init)
    end
  end
  return ok
end

local ran, result = pcall(main)
if not ran then say('FAILED: ' .. tostring(result)) end
io.stdout:flush()
vim.cmd((ran and result) and 'qall!' or 'cquit!')
