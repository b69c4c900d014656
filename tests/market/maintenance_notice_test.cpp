#include "market/maintenance_notice.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace maintenance_notice_test {

struct NoticeTest : ::testing::Test {
  ScratchFolder folder{"notice"};
  std::string path() const { return folder.path + "/" + kMaintenanceNoticeFileName; }
};

TEST_F(NoticeTest, StandsWhileMaintenanceHoldsItAndNotAfter) {
  EXPECT_FALSE(secondsUntilMaintenance(folder.path));  // no file at all
  {
    std::optional<MaintenanceNotice> notice = announceMaintenance(300, folder.path);
    ASSERT_TRUE(notice);
    const std::optional<double> left = secondsUntilMaintenance(folder.path);
    ASSERT_TRUE(left);
    EXPECT_GT(*left, 299);
    EXPECT_LT(*left, 300.01);  // kept to the millisecond
    // A second maintenance gives no notice of its own while the first stands.
    EXPECT_FALSE(announceMaintenance(10, folder.path));
    EXPECT_GT(*secondsUntilMaintenance(folder.path), 290);
  }
  // Ended (or killed): the file stays, and says nothing.
  EXPECT_TRUE(std::ifstream(path()).good());
  EXPECT_FALSE(secondsUntilMaintenance(folder.path));
  std::optional<MaintenanceNotice> again = announceMaintenance(0, folder.path);
  ASSERT_TRUE(again);
  const std::optional<double> closing = secondsUntilMaintenance(folder.path);
  ASSERT_TRUE(closing);
  EXPECT_LT(*closing, 0.001);  // closing now, to the millisecond the file keeps
}

TEST_F(NoticeTest, ANoticeThatCannotBeReadIsNone) {
  for (const char* text : {"", "closes soon\n", "QXMAINT closes the market at machine second \n"}) {
    { std::ofstream(path(), std::ios::trunc) << text; }
    const int fd = open(path().c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);  // held as maintenance holds it
    EXPECT_FALSE(secondsUntilMaintenance(folder.path)) << text;
    close(fd);
  }
}

// A call looks at the notice under the file's shared side for an instant; that
// never keeps maintenance from giving it.
TEST_F(NoticeTest, ACallLookingAtTheFileDoesNotKeepTheNoticeOut) {
  { std::ofstream(path()) << ""; }
  const int fd = open(path().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  std::thread reader([fd] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    close(fd);
  });
  std::optional<MaintenanceNotice> notice = announceMaintenance(60, folder.path);
  reader.join();
  ASSERT_TRUE(notice);
  EXPECT_GT(*secondsUntilMaintenance(folder.path), 59);
}

}  // namespace maintenance_notice_test
