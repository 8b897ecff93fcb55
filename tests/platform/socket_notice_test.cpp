/*
 * Checks that socket activity becomes window messages, using a local socket pair: one end is
 * watched, the other writes or closes. peekMessage polls the sockets and queues notices, and
 * getMessage takes them out. At most one notice per socket waits in the queue, and a close is
 * reported once.
 */
#include "foundation/platform/message_queue.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

enum { NOTICE = 1034 };

// The notices of the queue after `passes` pump passes, taken out of it.
std::vector<intptr_t> noticesAfter(int passes)
{
    // Several passes run before anything is taken out, which is what would expose duplicate
    // notices.
    for (int i = 0; i < passes; i++)
        peekMessage();
    std::vector<intptr_t> notices;
    WindowMessage message;
    while (getMessage(&message))
        if (message.message == NOTICE)
            notices.push_back(message.lParam);
    return notices;
}

TEST(SocketNotices, OnePendingNoticePerSocketAndOneCloseAtTheEnd)
{
    clearMessageQueue();
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_TRUE(selectSocketNotices(pair[0], NOTICE));
    EXPECT_TRUE(noticesAfter(3).empty()); // nothing waits
    ASSERT_EQ(write(pair[1], "abc", 3), 3);
    EXPECT_EQ(noticesAfter(3), std::vector<intptr_t>{SOCKET_NOTICE_READ});
    // Unread bytes give the next notice once the last was taken.
    EXPECT_EQ(noticesAfter(1), std::vector<intptr_t>{SOCKET_NOTICE_READ});
    char bytes[3];
    ASSERT_EQ(read(pair[0], bytes, 3), 3);
    EXPECT_TRUE(noticesAfter(2).empty());
    close(pair[1]);
    EXPECT_EQ(noticesAfter(3), std::vector<intptr_t>{SOCKET_NOTICE_CLOSE});
    EXPECT_TRUE(noticesAfter(3).empty());
    // Cancelled while the descriptor is still open, because its number can be reused after close.
    cancelSocketNotices(pair[0]);
    close(pair[0]);
}

TEST(SocketNotices, ACancelledSocketLeavesNoNoticeBehind)
{
    clearMessageQueue();
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_TRUE(selectSocketNotices(pair[0], NOTICE));
    ASSERT_EQ(write(pair[1], "x", 1), 1);
    // This pass queues a notice before the cancel, so cancelling has to remove the waiting message
    // as well as stop the watching.
    peekMessage();
    cancelSocketNotices(pair[0]);
    EXPECT_TRUE(noticesAfter(2).empty());
    close(pair[0]);
    close(pair[1]);
}

} // namespace
