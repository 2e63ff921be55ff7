" fsmgen descriptions: *.fsm
autocmd BufNewFile,BufRead *.fsm setfiletype fsm
