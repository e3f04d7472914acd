#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

// A C stream that keeps in memory what is printed to it, for code that prints to a FILE*.
class PrintedStream {
public:
    PrintedStream() : file_(open_memstream(&buf_, &len_)) {}
    ~PrintedStream() {
        std::fclose(file_);
        std::free(buf_);
    }
    PrintedStream(const PrintedStream&) = delete;
    PrintedStream& operator=(const PrintedStream&) = delete;

    std::FILE* file() const { return file_; }
    // Everything printed so far.
    std::string Printed() {
        std::fflush(file_);
        return std::string(buf_, len_);
    }

private:
    char* buf_ = nullptr;
    std::size_t len_ = 0;
    std::FILE* file_ = nullptr;
};

}  // namespace testsupport
