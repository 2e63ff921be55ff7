/* The grammar of the description language. Each action runs the moment its
   rule is recognised; the parser reads a lookahead token only where it
   cannot decide without one, so a lone state head (rules for NAME and
   '(' NAME ')') is declared after the token behind it has been read.
   Built a second time with READER_SYNTAX_ONLY defined (and the prefix
   syntax_): the same tables with every action doing nothing, for the
   formatter, which needs to know only whether the text parses. */
%{
#include <string>
#include <utility>
#include <vector>

#ifdef READER_SYNTAX_ONLY
#include "reader/syntax_only.h"
#else
#include "model/model.h"
#include "reader/reader.h"
#include "reader/scan_ahead.h"
#endif
#include "base/run.h"
#include "reader/scanner.h"

/* The parse never holds more than a few states; a fixed stack is plenty. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 200

static int yylex();
static void yyerror(const char*);
%}

%code requires {
struct Name;
#include "base/source_pos.h"
/* A rule's place is that of its first symbol, or of the symbol before an
   empty rule. */
#define YYLLOC_DEFAULT(Current, Rhs, N) \
  ((Current) = (N) ? YYRHSLOC(Rhs, 1) : YYRHSLOC(Rhs, 0))
}
%define api.value.type {Name*}
/* Every token's place, for the checker; fsmgen reads none of them. */
%locations
%define api.location.type {SourcePos}
%token NAME 258 VERSION 259 FSMNAME 261 CONTEXT 262 HEADER 263 INITIAL 264
%expect 0

%%

description:      header_list '{' state_list '}'   { CompleteDescription(@2); }
                ;
header_list:      %empty
                | header_list header_item
                ;
header_item:      FSMNAME NAME                     { SetFsmName($2, @2); }
                | CONTEXT NAME                     { SetContextName($2, @2); }
                | INITIAL NAME                     { SetInitialState($2, @2); }
                | HEADER NAME                      { AddHeader($2, @2); }
                | VERSION                          { SetVersionText($1, @1); }
                ;
state_list:       %empty
                | state_list state_definition
                ;
state_definition: state_head transition_part
                | state_head entry_exit transition_part
                ;
state_head:       '(' NAME ')' ':' NAME            { DeclareSubSuperstate($2, $5, @2); }
                | '(' NAME ')'                     { DeclareSuperstate($2, @2); }
                | NAME ':' NAME                    { DeclareSubstate($1, $3, @1); }
                | NAME                             { DeclareState($1, @1); }
                ;
entry_exit:       entry_action
                | exit_action
                | entry_action exit_action
                ;
entry_action:     '<' NAME                         { AddEntryAction($2, @2); }
                ;
exit_action:      '>' NAME                         { AddExitAction($2, @2); }
                ;
transition_part:  transition
                | '{' transition_list '}'
                ;
transition_list:  %empty
                | transition_list transition
                ;
transition:       NAME NAME                        { BeginTransition($1, $2, @1); }
                  action_part
                | NAME '*'                         { BeginTransition($1, nullptr, @1); }
                  action_part
                | '*'
                ;
action_part:      action_item
                | '{' action_list '}'
                ;
action_list:      %empty
                | action_list action_item
                ;
action_item:      NAME                             { AddTransitionAction($1, @1); }
                ;

%%

#ifdef READER_SYNTAX_ONLY
static void (*TokenRead)(int token) = nullptr;

static int yylex() {
  int token = NextToken();
  TokenRead(token);
  return token;
}

static std::vector<int>* Expected = nullptr;

static void yyerror(const char*) {}

/* The syntax build reports its errors here: its error form is "custom" and
   its lookahead correction full, so that the tokens listed are exactly
   those the grammar takes where the error stands. Each is given as
   NextToken returns it: a character, a token number, 0 for the end of
   input. */
static int yyreport_syntax_error(const yypcontext_t* context) {
  if (Expected == nullptr) return 0;
  yysymbol_kind_t kinds[YYNTOKENS];
  const int count = yypcontext_expected_tokens(context, kinds, YYNTOKENS);
  static const std::pair<const char*, int> kNamed[] = {
      {"NAME", NAME},       {"VERSION", VERSION}, {"FSMNAME", FSMNAME},
      {"CONTEXT", CONTEXT}, {"HEADER", HEADER},   {"INITIAL", INITIAL}};
  for (int i = 0; i < count; ++i) {
    const std::string name = yysymbol_name(kinds[i]);
    int code = name.size() == 3 && name[0] == '\'' ? name[1] : 0;
    for (const auto& named : kNamed)
      if (name == named.first) code = named.second;
    Expected->push_back(code);
  }
  return 0;
}

int ParseSyntax(void (*tokenRead)(int token), std::vector<int>* expected) {
  TokenRead = tokenRead;
  Expected = expected;
  if (expected != nullptr) expected->clear();
  const int status = yyparse();
  Expected = nullptr;
  return status;
}
#else
/* The parser keeps its own copy of a token's text: the scanner overwrites
   TokenValue with the next token. */
static int yylex() {
  int token = TakeToken();
  yylloc = SourcePos{TokenLine, TokenColumn};
  if (token == NAME || token == VERSION) yylval = TakenName();
  return token;
}

/* Every syntax error, and a parser stack that runs out, is reported as
   "parse error" at the current line. */
static void yyerror(const char*) {
  Refusal refusal;
  refusal.kind = Refusal::kSyntaxError;
  refusal.status = 1;
  refusal.line = LineNumber;
  if (LineNumber == TokenLine) refusal.column = TokenColumn;
  refusal.message = "Line " + std::to_string(LineNumber) + ":parse error";
  Refuse(std::move(refusal));
}

int ParseDescription() { return yyparse(); }
#endif
