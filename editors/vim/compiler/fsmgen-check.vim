" Vim compiler file for fsmgen-check, the checker of fsmgen descriptions.
"
"   :compiler fsmgen-check
"   :make               checks the current file, findings in the quickfix list
"   :make --werror      the same, with warnings as errors
"
" fsmgen-check prints file:line:column: error|warning|note: text, the
" column counting bytes from 1, and names a file it cannot read (or a
" refused command line) on a line of its own.

if exists("current_compiler")
  finish
endif
let current_compiler = "fsmgen-check"

if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif

let s:cpo_save = &cpo
set cpo&vim

CompilerSet makeprg=fsmgen-check\ $*\ --\ %:S
CompilerSet errorformat=%f:%l:%c:\ %trror:\ %m,
                       \%f:%l:%c:\ %tarning:\ %m,
                       \%f:%l:%c:\ %tote:\ %m,
                       \%+Gfsmgen-check:\ %.%#,
                       \%-G%.%#

let &cpo = s:cpo_save
unlet s:cpo_save
