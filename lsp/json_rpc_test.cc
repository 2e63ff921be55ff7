// Reading a message: bytes that are no UTF-8 inside its strings are kept
// as they are, and what is no JSON-RPC message is refused with its code.
#include "lsp/json_rpc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The params.text of a didOpen notification whose text member holds the
// given bytes as they stand in the body.
std::string TextRead(const std::string& bytes) {
  const std::string body =
      R"({"jsonrpc":"2.0","method":"m","params":{"text":")" + bytes + R"("}})";
  const Incoming in = ReadIncoming(body);
  EXPECT_EQ(in.kind, Incoming::kNotification) << in.error;
  return in.kind == Incoming::kNotification
             ? in.params.at("text").get<std::string>()
             : "";
}

TEST(JsonRpc, BytesThatAreNoUtf8AreKeptInTheStrings) {
  const struct {
    std::string body, text;
  } cases[] = {
      {"caf\xe9 // x", "caf\xe9 // x"},
      {"\xff\xfe\x80", "\xff\xfe\x80"},
      {"\xc3\xa9 \xe9", "\xc3\xa9 \xe9"},                // UTF-8 beside a stray
      {"\xf4\x8f\xbf\xbd\xe9", "\xf4\x8f\xbf\xbd\xe9"},  // the escape itself
      {"\xed\xa0\x80 \\n", "\xed\xa0\x80 \n"},           // a surrogate's bytes
      {"\xe2\x82", "\xe2\x82"},                          // a sequence cut short
      {"plain", "plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextRead(c.body), c.text) << c.body;
}

TEST(JsonRpc, WhatIsNoMessageIsRefused) {
  EXPECT_EQ(ReadIncoming("{\"jsonrpc\":\"2.0\",\xe9}").errorCode,
            rpc::kParseError);
  EXPECT_EQ(ReadIncoming("\xe9").errorCode, rpc::kParseError);
  EXPECT_EQ(
      ReadIncoming(R"({"jsonrpc":"2.0","id":1.5,"method":"m"})").errorCode,
      rpc::kInvalidRequest);
  // Neither a request nor a response.
  const Incoming bare = ReadIncoming(R"({"jsonrpc":"2.0","id":1})");
  EXPECT_EQ(bare.errorCode, rpc::kInvalidRequest);
  EXPECT_EQ(bare.error, "the message has no method");
}

}  // namespace
