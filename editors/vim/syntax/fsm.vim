" Vim syntax file for fsmgen descriptions (*.fsm).
"
" The items follow fsmgen's scanner: at each place the longest word wins,
" and of two of equal length the keyword. Vim gives a place to the item
" defined last among those that match there, so the items are defined
" from the weakest (a stray character) to the strongest (a version line).

if exists("b:current_syntax")
  finish
endif

syntax case match

" A character that begins no word: fsmgen copies it to standard output.
syntax match fsmStray "[^A-Za-z \t(){}:<>*]"

" A letter, then letters, digits, '.' and '_'.
syntax match fsmName "[A-Za-z][A-Za-z0-9._]*"

syntax match fsmParen "[()]"
syntax match fsmBrace "[{}]"
syntax match fsmOperator "[:<>*]"

" The keywords in their exact letter cases; a longer word is a name.
syntax match fsmKeyword "\%(FSMNAME\|fsmname\|FSMName\|FsmName\|CONTEXT\|context\|Context\|INITIAL\|Initial\|initial\|HEADER\|Header\|header\)[A-Za-z0-9._]\@!"

" A block comment opens and closes on one line and ends at its last */.
syntax match fsmBlockComment "/\*.*\*/"
syntax match fsmLineComment "//.*$"

" Any word that begins with Version, version or VERSION takes the rest of
" its line: the whole of it is the version string.
syntax match fsmVersion "\%(Version\|version\|VERSION\).*$" contains=fsmVersionWord
syntax match fsmVersionWord "\%(Version\|version\|VERSION\)" contained

highlight default link fsmStray Error
highlight default link fsmName Identifier
highlight default link fsmParen Delimiter
highlight default link fsmBrace Delimiter
highlight default link fsmOperator Operator
highlight default link fsmKeyword Keyword
highlight default link fsmBlockComment Comment
highlight default link fsmLineComment Comment
highlight default link fsmVersion String
highlight default link fsmVersionWord Keyword

let b:current_syntax = "fsm"
