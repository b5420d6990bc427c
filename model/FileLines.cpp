// Whole-file reading and writing, bytes unchanged. The program runs on POSIX
// systems; the calls that the standard library lacks (flushing to the disk,
// file locks, telling a pipe from a file before opening blocks) come from
// there, and nothing else of the platform is used.
#include "Baza.h"
#include "FastHash.h"
#include "FileSystemCalls.h"
#include "ReplacingFile.h"
#include "TwoThreadFiles.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kHashPiece = 64 * 1024;

int64_t ModifiedNs(const struct stat& status)
{
    return int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

class TDescriptor
{
public:
    explicit TDescriptor(int fd) : Fd(fd) {}
    ~TDescriptor()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Fd;
};

// Opens a regular file for reading. O_NONBLOCK keeps the open itself from
// waiting for a writer on a named pipe; a regular file ignores it.
int OpenRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("Cannot open file " + path);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw TNotRegularFileError("Cannot open file " + path);
    }
    return fd;
}

// The hash of a file: each 64 KiB piece is hashed on its own and the
// pieces' hashes are chained in order, as the digits of a number are, so
// that two threads may each hash a part of the file and join the results.
class THashPieces
{
public:
    void Add(std::string_view piece)
    {
        Chain = Chain * kBase + FastHash(piece);
        Power *= kBase;
        Size += piece.size();
    }
    // Appends the pieces that `later` hashed, which follow these.
    void Append(const THashPieces& later)
    {
        Chain = Chain * later.Power + later.Chain;
        Power *= later.Power;
        Size += later.Size;
    }
    uint64_t Result() const { return Chain ^ Size; }
    uint64_t Bytes() const { return Size; }

private:
    static constexpr uint64_t kBase = 0x9E3779B97F4A7C15ull;
    uint64_t Chain = 0;
    uint64_t Power = 1;  // kBase to the number of pieces
    uint64_t Size = 0;
};

// Reads until `size` bytes are in or the file ends: the count read, or -1
// with errno telling why not. From `offset` when it is given, else from
// where the file stands.
ssize_t ReadFully(int fd, char* buffer, size_t size, off_t offset = -1)
{
    size_t filled = 0;
    while (filled < size) {
        const ssize_t count = offset < 0 ? ::read(fd, buffer + filled, size - filled)
                                         : ::pread(fd, buffer + filled, size - filled, offset + off_t(filled));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        filled += size_t(count);
    }
    return ssize_t(filled);
}

int RealWrite(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        size -= size_t(written);
    }
    return 0;
}

int RealSync(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

const TFileSystemCalls kRealCalls{&RealWrite, &RealSync};

} // namespace

TFileSystemCalls& FileSystemCalls()
{
    static TFileSystemCalls calls = kRealCalls;
    return calls;
}

const TFileSystemCalls& RealFileSystemCalls()
{
    return kRealCalls;
}

uint64_t HashOfBytes(std::string_view bytes)
{
    THashPieces hash;
    for (size_t at = 0; at < bytes.size(); at += kHashPiece)
        hash.Add(bytes.substr(at, kHashPiece));
    return hash.Result();
}

TLines SplitLines(const std::string& bytes)
{
    const char* const end = bytes.data() + std::min(bytes.find('\0'), bytes.size());
    TLines lines;
    const char* lineStart = bytes.data();
    for (const char* at = lineStart; at != end; ++at) {
        if (*at != '\r' && *at != '\n')
            continue;
        lines.emplace_back(lineStart, at);
        // CR LF is one line end; LF CR is two.
        if (*at == '\r' && at + 1 != end && at[1] == '\n')
            ++at;
        lineStart = at + 1;
    }
    if (lineStart != end)
        lines.emplace_back(lineStart, end);
    return lines;
}

TFileBytes LoadBytesFromFile(const std::string& path)
{
    const TDescriptor file(OpenRegularFile(path));
    struct stat status {};
    if (::fstat(file.Fd, &status) != 0)
        throw std::runtime_error("Cannot open file " + path);
    // One read of the size the file has now, into memory that is not
    // cleared first; the loop only goes on should the file have grown.
    size_t capacity = size_t(status.st_size) + 1;
    std::unique_ptr<char[]> data(new char[capacity]);
    size_t size = 0;
    for (;;) {
        const ssize_t count = ReadFully(file.Fd, data.get() + size, capacity - size);
        if (count < 0)
            throw std::runtime_error("Cannot open file " + path);
        size += size_t(count);
        if (size < capacity)
            break;
        capacity *= 2;
        std::unique_ptr<char[]> larger(new char[capacity]);
        std::memcpy(larger.get(), data.get(), size);
        data = std::move(larger);
    }
    if (::fstat(file.Fd, &status) != 0)
        throw std::runtime_error("Cannot open file " + path);

    TFileBytes bytes;
    bytes.Data = std::move(data);
    bytes.Size = size;
    bytes.Stamp.Size = size;
    bytes.Stamp.ModifiedNs = ModifiedNs(status);
    bytes.Stamp.Hash = HashOfBytes(bytes.View());
    return bytes;
}

namespace {

constexpr uint64_t kAllPieces = UINT64_MAX;
// Below this size a second thread costs about what it saves.
constexpr uint64_t kHalvesFrom = 2 << 20;

// The bytes of an open file as a reader asks for them, from any offset, so
// that two readers may share the file. The pieces of the file, as
// HashOfBytes takes them, from `firstPiece` up to `endPiece` are hashed in
// order as they go by, and those that did not by HashTheRest.
class TFilePart : public TPositionedSource
{
public:
    TFilePart(int fd, const std::string& path, uint64_t firstPiece, uint64_t endPiece)
        : Fd(fd), Path(path), NextPiece(firstPiece), EndPiece(endPiece)
    {}
    size_t Read(char* buffer, size_t size) override
    {
        const size_t filled = ReadAt(buffer, size, Position);
        // A piece shorter than 64 KiB is the file's last one.
        const bool atEnd = filled < size;
        for (size_t at = 0; at < filled; at += kHashPiece)
            HashPiece(Position + at, {buffer + at, std::min(kHashPiece, filled - at)}, atEnd);
        Position += filled;
        return filled;
    }
    void Seek(uint64_t offset) override { Position = offset; }
    // The stamp describes the whole file, also past where reading ended.
    void HashTheRest()
    {
        std::unique_ptr<char[]> piece(new char[kHashPiece]);
        while (NextPiece < EndPiece && !SawEnd) {
            const uint64_t offset = NextPiece * kHashPiece;
            const size_t filled = ReadAt(piece.get(), kHashPiece, offset);
            if (filled == 0)
                break;
            HashPiece(offset, {piece.get(), filled}, filled < kHashPiece);
        }
    }
    const THashPieces& Hash() const { return Hashes; }

private:
    size_t ReadAt(char* buffer, size_t size, uint64_t offset) const
    {
        const ssize_t count = ReadFully(Fd, buffer, size, off_t(offset));
        if (count < 0)
            throw std::runtime_error("Cannot open file " + Path);
        return size_t(count);
    }
    void HashPiece(uint64_t offset, std::string_view bytes, bool atEnd)
    {
        if (SawEnd || NextPiece >= EndPiece || offset != NextPiece * kHashPiece
            || (bytes.size() < kHashPiece && !atEnd))
            return;
        Hashes.Add(bytes);
        ++NextPiece;
        SawEnd = bytes.size() < kHashPiece;
    }

    int Fd;
    const std::string& Path;
    uint64_t Position = 0;
    uint64_t NextPiece;
    uint64_t EndPiece;
    bool SawEnd = false;
    THashPieces Hashes;
};

// The hash of an open file of about `size` bytes, as HashOfBytes gives it;
// a large file is hashed in two halves at once. Throws "Cannot open file
// <path>" when it cannot be read.
uint64_t HashOfFile(int fd, const std::string& path, uint64_t size)
{
    if (size < kHalvesFrom) {
        TFilePart whole(fd, path, 0, kAllPieces);
        whole.HashTheRest();
        return whole.Hash().Result();
    }
    const uint64_t middlePiece = size / 2 / kHashPiece;
    TFilePart head(fd, path, 0, middlePiece);
    TFilePart tail(fd, path, middlePiece, kAllPieces);
    std::exception_ptr tailError;
    {
        const TJoinedThread tailThread([&tail, &tailError] {
            try {
                tail.HashTheRest();
            } catch (...) {
                tailError = std::current_exception();
            }
        });
        head.HashTheRest();
    }
    if (tailError)
        std::rethrow_exception(tailError);
    THashPieces hash = head.Hash();
    hash.Append(tail.Hash());
    return hash.Result();
}

} // namespace

TReadOutcome LoadTestFromFile(const std::string& path, TTest& test, TFileStamp& stamp,
                              const std::function<void(const std::string& message)>& showMessage)
{
    const TDescriptor file(OpenRegularFile(path));
    struct stat status {};
    if (::fstat(file.Fd, &status) != 0)
        throw std::runtime_error("Cannot open file " + path);
    TReadOutcome outcome;
    THashPieces hash;
    if (uint64_t(status.st_size) < kHalvesFrom) {
        TFilePart whole(file.Fd, path, 0, kAllPieces);
        outcome = test.LoadFromSource(whole, showMessage);
        whole.HashTheRest();
        hash = whole.Hash();
    } else {
        // Each half hashes its own pieces, the tail on its own thread.
        const uint64_t middle = uint64_t(status.st_size) / 2 / kHashPiece * kHashPiece;
        TFilePart head(file.Fd, path, 0, middle / kHashPiece);
        TFilePart tail(file.Fd, path, middle / kHashPiece, kAllPieces);
        outcome = LoadTestInHalves(test, head, tail, middle, [&tail] { tail.HashTheRest(); }, showMessage);
        head.HashTheRest();
        hash = head.Hash();
        hash.Append(tail.Hash());
    }
    if (::fstat(file.Fd, &status) != 0)
        throw std::runtime_error("Cannot open file " + path);
    stamp.Size = hash.Bytes();
    stamp.ModifiedNs = ModifiedNs(status);
    stamp.Hash = hash.Result();
    return outcome;
}

TLines LoadLinesFromFile(const std::string& path)
{
    const TFileBytes bytes = LoadBytesFromFile(path);
    const std::string_view view = bytes.View();
    return SplitLines(std::string(view.substr(0, std::min(view.find('\0'), view.size()))));
}

TFileState CompareFileWithStamp(const std::string& path, const TFileStamp& stamp)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? TFileState::Missing : TFileState::Changed;
    if (!S_ISREG(status.st_mode) || uint64_t(status.st_size) != stamp.Size
        || ModifiedNs(status) != stamp.ModifiedNs)
        return TFileState::Changed;
    // Size and time agree; a file system with coarse times could still hide
    // a change made within the same tick, which the content shows. It is
    // hashed piece by piece, so that a save never holds the old file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return TFileState::Changed;
    const TDescriptor file(fd);
    try {
        return HashOfFile(file.Fd, path, uint64_t(status.st_size)) == stamp.Hash ? TFileState::AsStamped
                                                                                  : TFileState::Changed;
    } catch (const std::runtime_error&) {
        return TFileState::Changed;
    }
}

void SaveLinesToFile(const std::string& path, const TLines& lines)
{
    TReplacingFile file(path);
    std::string piece;
    for (const std::string& line : lines) {
        piece += line;
        piece += "\r\n";
        if (piece.size() >= kHashPiece) {
            file.Write(piece);
            piece.clear();
        }
    }
    file.Write(piece);
    file.Commit();
}

namespace {

// Writes and hashes the pieces of a test on a thread of its own while the
// next pieces are made. SaveTestToSink hands on pieces of exactly 64 KiB
// from kBuffers buffers in turn, so a piece may wait here until kBuffers - 1
// more have come. The thread takes them a few at a time, so that neither
// side wakes the other for every piece, and writes those that follow each
// other in memory in one go. A failed write stops the making: the next
// piece handed on throws what it failed with. Should no thread be had, the
// pieces are written as they come.
class TWritingThread : public TByteSink
{
public:
    static constexpr size_t kBuffers = 16;
    explicit TWritingThread(TReplacingFile& file) : File(file)
    {
        try {
            Thread = std::thread([this] { WritePieces(); });
        } catch (const std::system_error&) {
            Alone = true;
        }
    }
    ~TWritingThread() { Join(); }
    TWritingThread(const TWritingThread&) = delete;
    TWritingThread& operator=(const TWritingThread&) = delete;

    void Write(std::string_view piece) override
    {
        if (Alone) {
            WriteBatch({piece});
            return;
        }
        std::unique_lock<std::mutex> lock(Mutex);
        MakerWaits = true;
        Room.wait(lock, [this] { return Waiting.size() < kBuffers - 1 || Error; });
        MakerWaits = false;
        if (Error)
            std::rethrow_exception(Error);
        Waiting.push_back(piece);
        if (WriterWaits && Waiting.size() >= kBatch)
            Work.notify_one();
    }
    // Waits until every piece is written, and throws what a write failed with.
    const THashPieces& Finish()
    {
        Join();
        if (Error)
            std::rethrow_exception(Error);
        return Hash;
    }

private:
    static constexpr size_t kBatch = 4;

    void Join()
    {
        if (!Thread.joinable())
            return;
        {
            const std::lock_guard<std::mutex> lock(Mutex);
            Done = true;
            Work.notify_one();
        }
        Thread.join();
    }
    void WritePieces()
    {
        std::vector<std::string_view> batch;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(Mutex);
                WriterWaits = true;
                Work.wait(lock, [this] { return Waiting.size() >= kBatch || Done; });
                WriterWaits = false;
                if (Waiting.empty())
                    return;
                // They stay counted as waiting, their buffers untouched, until written.
                batch.assign(Waiting.begin(), Waiting.end());
            }
            try {
                WriteBatch(batch);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(Mutex);
                Error = std::current_exception();
                Room.notify_one();
                return;
            }
            const std::lock_guard<std::mutex> lock(Mutex);
            Waiting.erase(Waiting.begin(), Waiting.begin() + std::ptrdiff_t(batch.size()));
            if (MakerWaits)
                Room.notify_one();
        }
    }
    void WriteBatch(const std::vector<std::string_view>& batch)
    {
        for (size_t first = 0; first < batch.size();) {
            size_t end = first + 1;
            Hash.Add(batch[first]);
            while (end < batch.size() && batch[end].data() == batch[end - 1].data() + batch[end - 1].size()) {
                Hash.Add(batch[end]);
                ++end;
            }
            const char* const start = batch[first].data();
            File.Write({start, size_t(batch[end - 1].data() + batch[end - 1].size() - start)});
            first = end;
        }
    }

    TReplacingFile& File;
    THashPieces Hash;
    std::mutex Mutex;
    std::condition_variable Work;  // for the writer: pieces to write, or the end
    std::condition_variable Room;  // for the maker: room for a piece, or a failure
    std::deque<std::string_view> Waiting;
    bool WriterWaits = false;
    bool MakerWaits = false;
    bool Done = false;
    bool Alone = false;
    std::exception_ptr Error;
    std::thread Thread;  // last: it starts once the rest is there
};

} // namespace

TFileStamp SaveTestToFile(const std::string& path, const TTest& test)
{
    TReplacingFile file(path);
    uint64_t hash = 0;
    {
        TWritingThread writer(file);
        SaveTestToSink(test, writer, TWritingThread::kBuffers, [&writer, &hash] {
            hash = writer.Finish().Result();
        });
    }
    TFileStamp stamp = file.Commit();
    stamp.Hash = hash;
    return stamp;
}

void SaveBytesToFile(const std::string& path, const std::string& content)
{
    TReplacingFile file(path);
    file.Write(content);
    file.Commit();
}
