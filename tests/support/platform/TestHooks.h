#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/NativeFile.h"

// The platform layer's test hooks, outside the program. Where the program needs a hook's place it
// keeps its own definition alone in a file, and a test program links the one of the same name
// here in its place: CurrentFileSystem.cpp answers the writer with the implementation a test
// gives for a while, and on POSIX ReadStoreFile_posix.cpp and ListedKind_posix.cpp count the
// store's reads and make the listed kinds unknown. Only test programs link them
// (vorsilan_test_support); the shipped ones hold none (tests/app/CheckNoTestHooks.cmake).
namespace vorsilan {

// Makes the writer use files instead of the system's own for as long as it lives.
class ScopedFileSystem {
public:
    explicit ScopedFileSystem(NativeFileSystem& files);
    ScopedFileSystem(const ScopedFileSystem&) = delete;
    ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;
    ~ScopedFileSystem();

private:
    NativeFileSystem* previous_;
};

// A wrapper of another implementation: every call forwards to inner; override what should fail.
class ForwardingFile : public NativeFile {
public:
    explicit ForwardingFile(std::unique_ptr<NativeFile> inner) : inner_(std::move(inner)) {}
    std::error_code Read(char* buffer, std::size_t size, std::size_t& got) override {
        return inner_->Read(buffer, size, got);
    }
    std::error_code WriteAt(std::uint64_t offset, std::string_view bytes,
                            std::size_t& written) override {
        return inner_->WriteAt(offset, bytes, written);
    }
    std::error_code Resize(std::uint64_t size) override { return inner_->Resize(size); }
    std::error_code Size(std::uint64_t& size) override { return inner_->Size(size); }
    std::error_code Flush() override { return inner_->Flush(); }
    std::error_code Close() override { return inner_->Close(); }
    NativeFile& Native() override { return inner_->Native(); }

private:
    std::unique_ptr<NativeFile> inner_;
};

class ForwardingFileSystem : public NativeFileSystem {
public:
    explicit ForwardingFileSystem(NativeFileSystem& inner) : inner_(inner) {}
    std::error_code OpenToRead(const std::string& path,
                               std::unique_ptr<NativeFile>& file) override {
        return inner_.OpenToRead(path, file);
    }
    std::error_code FindTarget(const std::string& path, NativeTarget& target) override {
        return inner_.FindTarget(path, target);
    }
    std::error_code CreateTemporary(const NativeTarget& target,
                                    NativeTemporary& temporary) override {
        return inner_.CreateTemporary(target, temporary);
    }
    bool NameTaken(std::error_code error) const override { return inner_.NameTaken(error); }
    bool TakesNoNewFile(std::error_code error) const override {
        return inner_.TakesNoNewFile(error);
    }
    std::error_code OpenInPlace(const NativeTarget& target,
                                std::unique_ptr<NativeFile>& file) override {
        return inner_.OpenInPlace(target, file);
    }
    std::error_code Replace(const NativeTarget& target, NativeTemporary& temporary,
                            const std::string& backup) override {
        return inner_.Replace(target, temporary, backup);
    }
    void Discard(NativeTemporary& temporary) override { inner_.Discard(temporary); }
    WriterLock LockWriters(const NativeTarget& target) override {
        return inner_.LockWriters(target);
    }
    bool RemoveUnheld(const std::string& path) override { return inner_.RemoveUnheld(path); }
    bool MoveBack(const std::string& backup, const std::string& target) override {
        return inner_.MoveBack(backup, target);
    }
    std::size_t NameStart(const std::string& path) const override { return inner_.NameStart(path); }

protected:
    NativeFileSystem& inner_;
};

// The POSIX build only. observer is called with the store file's path each time a store reads
// that file; an empty one ends that.
void SetStoreReadObserver(std::function<void(const std::string& path)> observer);
// With unknown true, every entry's kind counts as one the file system did not report
// (DT_UNKNOWN, as some file systems leave it), so that the listing asks the system for each;
// false brings back the kinds the listing reports.
void SetListedKindsUnknown(bool unknown);

}  // namespace vorsilan
