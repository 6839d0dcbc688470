// Reading a whole file whose size is not known beforehand (a pipe) with allocations failing:
// the read either ends in an out-of-memory error or gives every byte, never a part taken as all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>
#include <string>
#include <thread>

#include "format/DataFile.h"
#include "services/HeapBudget.h"

namespace {

TEST(DataFileReadFile, PipeShortOfMemoryIsNeverReadCutShort) {
    std::string payload(200000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7);

    for (const bool forever : {false, true}) {
        for (size_t k = 1;; ++k) {
            SCOPED_TRACE(std::to_string(k) + (forever ? ",forever" : ""));
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            // The pipe's reading end under a name of its own, opened anew by the read.
            const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
            std::string bytes;
            bytes.reserve(payload.size() + 1);
            // The writer makes no allocation once it runs.
            std::thread writer([&] {
                size_t done = 0;
                while (done < payload.size()) {
                    const ssize_t n =
                        ::write(ends[1], payload.data() + done, payload.size() - done);
                    if (n <= 0) break;
                    done += static_cast<size_t>(n);
                }
                ::close(ends[1]);
            });
            bool read = false, outOfMemory = false;
            heapFailAllocation(k, forever);
            try {
                read = DataFile::readFile(path, bytes);
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
            const size_t failed = heapInjectedFailures();
            heapClearFailure();
            // What the read left in the pipe is taken out, so that the writer can finish.
            char sink[4096];
            while (::read(ends[0], sink, sizeof sink) > 0) {
            }
            writer.join();
            ::close(ends[0]);
            if (read) {
                EXPECT_EQ(bytes.size(), payload.size());
                EXPECT_TRUE(bytes == payload);
            } else {
                EXPECT_TRUE(outOfMemory) << "a pipe that gave all its bytes was not read";
            }
            if (failed == 0) {
                EXPECT_TRUE(read);
                break;
            }
        }
    }
}

}  // namespace
