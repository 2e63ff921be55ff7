" Vim file-type settings for fsmgen descriptions (*.fsm).
"
" A comment is // to the end of the line (a /* */ comment must close on
" its line, so it has no middle part to continue). The '>' that begins an
" exit action is no quoted text: Vim's default mail-quote leader would
" make gq repeat it on every line it wraps, each one a new exit action.

if exists("b:did_ftplugin")
  finish
endif
let b:did_ftplugin = 1

setlocal commentstring=//%s
setlocal comments=://

let b:undo_ftplugin = "setlocal commentstring< comments<"
