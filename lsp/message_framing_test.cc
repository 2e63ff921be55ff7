// The framing of the base protocol: any split of the stream, several
// messages in one read, and every header fault reported once, the stream
// read on after it.
#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the reader makes of the stream fed in pieces of `step` bytes: each
// message as "body:<bytes>" or "fault:<error>".
std::vector<std::string> Read(const std::string& stream, size_t step,
                              size_t maxBody = 100) {
  // A header limit of 64 bytes keeps the header-too-long case short; maxBody defaults to 100, so a
  // body of 100 bytes is read and one of 101 is skipped.
  MessageReader reader(maxBody, 64);
  std::vector<std::string> got;
  FramedMessage message;
  for (size_t at = 0; at < stream.size(); at += step) {
    reader.Feed(std::string_view(stream).substr(at, step));
    // Every message the bytes so far complete is drained before the next piece is fed, so a piece
    // holding several messages yields them all here.
    while (reader.Next(message))
      got.push_back(message.kind == FramedMessage::kBody
                        ? "body:" + message.body
                        : "fault:" + message.error);
  }
  return got;
}

TEST(MessageFraming, EverySplitOfTheStreamReadsTheSameMessages) {
  // The second header is in lower case, with blanks and a tab around its value and a second header
  // line; the last body holds a header end, which is read by length and never searched.
  const std::string stream =
      FrameMessage("{\"a\":1}") +
      "content-length:  2 \t\r\nContent-Type: x\r\n\r\n{}" + FrameMessage("") +
      FrameMessage("\r\n\r\n");
  const std::vector<std::string> expected = {"body:{\"a\":1}", "body:{}",
                                             "body:", "body:\r\n\r\n"};
  // Every split, from single bytes up to one piece holding the whole stream, must give the same
  // four messages.
  for (size_t step = 1; step <= stream.size(); ++step)
    EXPECT_EQ(Read(stream, step), expected) << "pieces of " << step;
}

TEST(MessageFraming, FaultsAreReportedAndTheNextMessageRead) {
  const std::string next = FrameMessage("ok");
  // Each stream holds one fault and is followed by a framed "ok", which must still be read after
  // it.
  const struct {
    std::string stream;
    std::string fault;
  } cases[] = {
      {"Content-Type: x\r\n\r\n", "no Content-Length header"},
      {"Content-Length: 2\r\nContent-Length: 2\r\n\r\n",
       "more than one Content-Length header"},
      {"Content-Length: -2\r\n\r\n", "Content-Length is not a number"},
      {"Content-Length: 0x10\r\n\r\n", "Content-Length is not a number"},
      {"Content-Length:\r\n\r\n", "Content-Length is not a number"},
      {"garbage\r\n\r\n", "malformed header line"},
      // Bytes that are no header just before the next message's header,
      // on lines of their own or run into its first line.
      {"\x01\xff junk\r\nmore\r\n", "malformed header line"},
      {"\x01\xff junk", "no Content-Length header"},
      {"junk: 1\r\nno", "no Content-Length header"},
      {"\r\n\r\n", "malformed header line"},
      {"Content-Length: 101\r\n\r\n" + std::string(101, 'x'),
       "message body too large"},
      {"Content-Length: 99999999999999999999999\r\n\r\n" +
           std::string(101, 'x'),
       "message body too large"},
      {std::string(200, '\x7f') + "\r\n\r\n", "header too long"},
  };
  for (const auto& c : cases) {
    // A step of 4096 is longer than every stream here, so the whole stream arrives in one piece.
    for (size_t step : {size_t(1), size_t(7), size_t(4096)}) {
      const std::vector<std::string> got = Read(c.stream + next, step);
      ASSERT_FALSE(got.empty()) << c.stream;
      // Only the first and last entries are checked: fed in small pieces, a header with no end
      // within the limit is reported each time the unread bytes pass 68, so more faults can come
      // between.
      EXPECT_EQ(got.front(), "fault:" + c.fault) << c.stream;
      EXPECT_EQ(got.back(), "body:ok") << c.stream << " step " << step;
    }
  }
}

TEST(MessageFraming, ABodyAtTheLimitIsRead) {
  const std::string body(100, 'b');
  EXPECT_EQ(Read(FrameMessage(body), 13),
            std::vector<std::string>{"body:" + body});
}

TEST(MessageFraming, AnIncompleteMessageWaitsForMoreBytes) {
  MessageReader reader;
  FramedMessage message;
  reader.Feed("Content-Length: 4\r\n\r\nab");
  EXPECT_FALSE(reader.Next(message));
  reader.Feed("cd");
  ASSERT_TRUE(reader.Next(message));
  EXPECT_EQ(message.body, "abcd");
  EXPECT_FALSE(reader.Next(message));
}

TEST(MessageFraming, TheStreamEndingInsideAMessageSaysWhere) {
  struct Case {
    std::string stream;
    bool cutShort, inHeader, overLimit;
    size_t expected, received;
  };
  // The 500-byte case: 500 exceeds the limit of 100, so expected is capped at 100 and overLimit
  // set, and received counts the 50 body bytes dropped so far; the last case leaves 11 header
  // bytes after a whole message.
  const Case cases[] = {
      {FrameMessage("{}"), false, false, false, 0, 0},
      {"Content-Length: 10\r\n\r\nabc", true, false, false, 10, 3},
      {"Content-Length: 10\r\n\r\n", true, false, false, 10, 0},
      {"Content-Length: 500\r\n\r\n" + std::string(50, 'x'), true, false, true,
       100, 50},
      {FrameMessage("{}") + "Content-Len", true, true, false, 0, 11},
  };
  for (const Case& c : cases) {
    for (size_t step : {size_t(1), size_t(64)}) {
      MessageReader reader(100, 64);
      FramedMessage message;
      for (size_t at = 0; at < c.stream.size(); at += step) {
        reader.Feed(std::string_view(c.stream).substr(at, step));
        // Messages are drained and dropped so that only the one the stream ended inside is left.
        while (reader.Next(message)) {
        }
      }
      CutShortMessage cut;
      ASSERT_EQ(reader.CutShort(cut), c.cutShort) << c.stream;
      if (!c.cutShort) continue;
      EXPECT_EQ(cut.inHeader, c.inHeader) << c.stream;
      EXPECT_EQ(cut.overLimit, c.overLimit) << c.stream;
      EXPECT_EQ(cut.expected, c.expected) << c.stream;
      EXPECT_EQ(cut.received, c.received) << c.stream << " step " << step;
    }
  }
}

}  // namespace
