/*
 * Implements a download control that asks a server for a file's headers, then writes the body to
 * disk, either fresh or appended to a partial file, while reporting progress through
 * DownLoadEvents handlers. GetFileInformation must run first, since it sets the connection flag,
 * file size, resume support and start time that DownLoad, DLResume and transfer rely on. Cancel
 * and Pause only set flags, which the waiting loops and the transfer loop poll while messages keep
 * flowing. Every event goes through fire, which tells whether the control survived its handler,
 * and callers stop at once when it did not. The connection probe, input box, transfer limits and
 * file writer are process-wide settings shared by all controls.
 */
#include "maps/download.h"

#include "maps/dltext.h"
#include "maps/http.h"
#include "maps/waits.h"
#include "platform/controls/msgbox.h"
#include "platform/controls/units.h"
#include "ui/popuprelay.h"

#include <windows.h>
#include <wininet.h>

#include <limits>

namespace maps {

namespace {

// The wait step used while a request is in flight or the transfer is paused.
constexpr int kPollMs = 10;
constexpr double kPumpEverySeconds = 0.005; // messages flow at least this often in a transfer

// Stays empty unless SetConnectionProbe set one, in which case AskConnected uses it instead of
// asking WinINet.
ConnectionProbe& Probe()
{
    static ConnectionProbe probe;
    return probe;
}

InputBoxFunction& InputBox()
{
    static InputBoxFunction inputBox;
    return inputBox;
}

TransferLimits& Limits()
{
    static TransferLimits limits;
    return limits;
}

// Succeeds only when WriteFile reports every byte written.
bool WriteWhole(void* handle, const char* bytes, size_t count)
{
    DWORD written = 0;
    return WriteFile(static_cast<HANDLE>(handle), bytes, static_cast<DWORD>(count), &written, nullptr) &&
           written == count;
}

FileWriter& Writer()
{
    static FileWriter writer = WriteWhole;
    return writer;
}

bool AskConnected(uint32_t& flags)
{
    if (Probe())
        return Probe()(flags);
    DWORD state = 0;
    const BOOL connected = InternetGetConnectedState(&state, 0);
    flags = state;
    return connected != FALSE;
}

// Without an input box, the default answer comes back unchanged, which resolveOverwrite treats as
// the same path typed again.
std::wstring AskInput(const std::wstring& prompt, const std::wstring& title, const std::wstring& answer)
{
    return InputBox() ? InputBox()(prompt, title, answer) : answer;
}

// A directory at the path does not count as a file.
bool FileThere(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

LRESULT CALLBACK FixedSizeProc(HWND window, UINT message, WPARAM w, LPARAM l)
{
    // Holds the window at kSizeTwips square, converted to pixels, however the parent moves or
    // sizes it.
    if (message == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(l);
        const int side = controls::PixelsFromTwips(DownLoadControl::kSizeTwips);
        pos->cx = side;
        pos->cy = side;
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

// The save file. Small chunks are gathered and written in larger pieces; `close` writes what
// is gathered and tells whether everything reached the disk. A file dropped without `close`
// (a failure, a cancel, the host going) writes what it holds as well, since a partial file
// is kept for resuming.
class DownLoadControl::File {
public:
    // Appending opens only an existing file and starts at its end. Otherwise any file at the path
    // is replaced with an empty one. A failed open leaves the handle invalid, which open()
    // reports.
    File(const std::wstring& path, bool append)
    {
        handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, append ? OPEN_EXISTING : CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ != INVALID_HANDLE_VALUE && append)
            SetFilePointerEx(handle_, LARGE_INTEGER{}, nullptr, FILE_END);
    }
    ~File() { close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    bool open() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Bytes stay in memory until 64 KiB have gathered. A write returns false only when that flush
    // fails.
    bool write(const std::string& bytes)
    {
        pending_ += bytes;
        return pending_.size() < kGather || flush();
    }
    // False when the last bytes could not be written or the file not closed.
    bool close()
    {
        // After the first close the handle is invalid, so the destructor and any later call do
        // nothing and return false.
        if (!open())
            return false;
        const bool flushed = flush();
        const bool closed = CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        return flushed && closed;
    }

private:
    static constexpr size_t kGather = 64 * 1024;
    // The buffer is cleared even when the write fails, so those bytes are never retried.
    bool flush()
    {
        const bool ok = pending_.empty() || Writer()(handle_, pending_.data(), pending_.size());
        pending_.clear();
        return ok;
    }
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    std::string pending_;
};

std::wstring KeepTypePath(const std::wstring& saveLocation, const std::wstring& url)
{
    // The first dot at or after the sixth character from the end.
    auto lastDot = [](const std::wstring& text) {
        const size_t from = text.size() > 6 ? text.size() - 6 : 0;
        return text.find(L'.', from);
    };
    const size_t urlDot = lastDot(url);
    std::wstring extension = urlDot == std::wstring::npos ? L"" : url.substr(urlDot + 1);
    if (extension.find_first_of(L"\\/:*?\"<>|") != std::wstring::npos)
        extension.clear(); // an address must not steer the path anywhere else
    const size_t saveDot = lastDot(saveLocation);
    const std::wstring kept = saveDot == std::wstring::npos ? L"" : saveLocation.substr(0, saveDot + 1);
    return kept + extension;
}

// I1 is given the process-wide transfer limits as they stand when the control is made.
DownLoadControl::DownLoadControl(controls::PropertyChangeSink* sink) : sink_(sink), I1(Limits()) {}

// Clearing the flag tells any fire still on the stack that the control is gone.
DownLoadControl::~DownLoadControl()
{
    *alive_ = false;
    if (window_)
        DestroyWindow(static_cast<HWND>(window_));
}

void DownLoadControl::SetConnectionProbe(ConnectionProbe probe) { Probe() = std::move(probe); }
void DownLoadControl::SetInputBox(InputBoxFunction inputBox) { InputBox() = std::move(inputBox); }
void DownLoadControl::SetTransferLimits(TransferLimits limits) { Limits() = limits; }
// An empty writer restores WriteWhole, so Writer() never holds an empty function.
void DownLoadControl::SetFileWriter(FileWriter writer) { Writer() = writer ? std::move(writer) : FileWriter(WriteWhole); }

template <typename Handler, typename... Args>
bool DownLoadControl::fire(Handler DownLoadEvents::*which, Args&&... args)
{
    // The handler may destroy this control: keep what the call needs, touch nothing after.
    const std::shared_ptr<DownLoadEvents> events = events_;
    const std::shared_ptr<bool> alive = alive_;
    if (const Handler& handler = (*events).*which)
        handler(std::forward<Args>(args)...);
    // Callers chain fires with &&, so a handler that destroyed the control ends the sequence
    // before any member is touched.
    return *alive;
}

// Each setter below calls this after its assignment, passing the property's stored name.
void DownLoadControl::changed(const wchar_t* key)
{
    if (sink_)
        sink_->propertyChanged(key);
}

void DownLoadControl::ROLLBACK(int32_t lnumBYTES)
{
    rollback_ = lnumBYTES;
    changed(L"ROLLBACK");
}
void DownLoadControl::PromptOverwrite(bool DoPrompt)
{
    promptOverwrite_ = DoPrompt;
    changed(L"PromptOverwrite");
}
void DownLoadControl::OnlineCheck(bool DoCheck)
{
    onlineCheck_ = DoCheck;
    changed(L"OnlineCheck");
}
void DownLoadControl::KeepType(bool IsKeep)
{
    keepType_ = IsKeep;
    changed(L"KeepType");
}
void DownLoadControl::SaveLocation(const std::wstring& New_Location)
{
    saveLocation_ = New_Location;
    changed(L"SaveLocation");
}
void DownLoadControl::CHUNK(int32_t New_CHUNK)
{
    chunk_ = New_CHUNK;
    changed(L"CHUNK");
}
void DownLoadControl::url(const std::wstring& New_Url)
{
    url_ = New_Url;
    changed(L"Url");
}

// Missing properties take the defaults, and the three switches start off.
void DownLoadControl::ReadProperties(const controls::PropertyBag& bag)
{
    url_ = bag.readText(L"URL", kDefaultUrl);
    chunk_ = bag.readLong(L"CHUNK", kDefaultChunk);
    saveLocation_ = bag.readText(L"SaveLocation", kDefaultSaveLocation);
    keepType_ = bag.readBool(L"KeepType", false);
    onlineCheck_ = bag.readBool(L"OnlineCheck", false);
    promptOverwrite_ = bag.readBool(L"PromptOverwrite", false);
}

void DownLoadControl::WriteProperties(controls::PropertyBag& bag) const
{
    bag.write(L"URL", url_, std::wstring(kDefaultUrl));
    bag.write(L"CHUNK", chunk_, int32_t{kDefaultChunk});
    bag.write(L"SaveLocation", saveLocation_, std::wstring(kDefaultSaveLocation));
    bag.write(L"KeepType", keepType_, false);
    bag.write(L"OnlineCheck", onlineCheck_, false);
    bag.write(L"PromptOverwrite", promptOverwrite_, false);
}

// The window class is registered once per process by a static initializer on the first call.
void DownLoadControl::CreateWindowOn(void* parent, int x, int y)
{
    static const wchar_t kClass[] = L"TorvaneDownLoad";
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = FixedSizeProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    const int side = controls::PixelsFromTwips(kSizeTwips);
    window_ = CreateWindowExW(0, kClass, L"", WS_CHILD, x, y, side, side, static_cast<HWND>(parent), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
}

// With KeepType, the URL's extension replaces the save path's. DLResume uses saveLocation_ as it
// is.
std::wstring DownLoadControl::SavePath() const { return keepType_ ? KeepTypePath(saveLocation_, url_) : saveLocation_; }

// Each connection kind set in flags raises ConnectionState with its text: bit 1 the modem text,
// bit 2 the LAN text and bit 4 the proxy text. This also returns false when a handler destroyed
// the control, so callers check alive before trusting the result.
bool DownLoadControl::checkConnection()
{
    uint32_t flags = 0;
    const bool connected = AskConnected(flags);
    if ((flags & 1) && !fire(&DownLoadEvents::ConnectionState, std::wstring(dltext::kViaModem)))
        return false;
    if ((flags & 2) && !fire(&DownLoadEvents::ConnectionState, std::wstring(dltext::kViaLan)))
        return false;
    if ((flags & 4) && !fire(&DownLoadEvents::ConnectionState, std::wstring(dltext::kViaProxy)))
        return false;
    return connected;
}

// Only sets a flag and ends I1's current request. The loops that poll cancelRequested_ send the
// cancelled events and clear the flag.
void DownLoadControl::Cancel()
{
    cancelRequested_ = true;
    // A read waiting for a quiet server ends now instead of at its time-out.
    I1.Cancel();
    fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kCancelling));
}

// The transfer loop checks paused_ after each chunk and stays in its wait loop while it is set.
void DownLoadControl::Pause(bool blnPause)
{
    paused_ = blnPause;
    if (!blnPause)
        fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kUnpausing));
}

// Ends a header request that did not succeed: nothing of it may look like a file to fetch.
void DownLoadControl::endInformation(bool requestCancelled)
{
    fileSize_ = 0;
    if (!requestCancelled)
        I1.Cancel();
}

// Clears any pending cancel, then records connectivity (when checked), resume support, file size
// and the start time that DownLoad and transfer use.
void DownLoadControl::GetFileInformation()
{
    const std::shared_ptr<bool> alive = alive_;
    cancelRequested_ = false;
    lengthAnswer_ = LengthAnswer::NoAnswer;

    if (onlineCheck_) {
        const bool connected = checkConnection();
        if (!*alive)
            return;
        if (!connected) {
            controls::ShowMessageBox(window_, std::wstring(dltext::kNotConnectedBox), ui::kProgramTitle, MB_OK);
            if (!*alive)
                return;
            // DownLoad and DLResume refuse to start while this is false and the online check is
            // on.
            connected_ = false;
            fileSize_ = 0;
            if (fire(&DownLoadEvents::DLECode, int32_t{kNoConnection}) &&
                fire(&DownLoadEvents::DLError, std::wstring(dltext::kNoConnection)))
                fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kNoConnectionStatus));
            return;
        }
        connected_ = true;
    }

    I1.URL(url_);
    I1.Execute(L"GET");
    if (!fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kInitiating)))
        return;
    Waits& waits = CurrentWaits();
    while (I1.StillExecuting()) {
        // wait returns false when the program is closing. The request is ended unless the control
        // is already gone.
        if (!waits.wait(kPollMs, I1.ReadyEvent()) || !*alive) {
            if (*alive)
                endInformation(false); // the program is closing
            return;
        }
    }
    if (!fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kConnectionAccepted)))
        return;

    auto cancelled = [&] {
        cancelRequested_ = false;
        endInformation(false);
        if (fire(&DownLoadEvents::DLECode, int32_t{kCancelledCode}))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kCancelledInformation));
    };
    // A cancel that arrived while waiting is reported here once, and the flag is cleared.
    if (cancelRequested_)
        return cancelled();

    const std::wstring header = I1.GetHeader();
    const auto status = ParseStatusLine(header);
    auto unreadable = [&] {
        endInformation(false);
        if (fire(&DownLoadEvents::DLError, std::wstring(dltext::kHeadersError)) &&
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kHeadersStatus)))
            fire(&DownLoadEvents::DLECode, int32_t{kHeadersUnreadable});
    };
    if (!status)
        return unreadable();
    const int code = status->code;
    // 401 and 403 mark the file as existing but not fetchable, and turn resume off.
    if (code == 401 || code == 403) {
        resumeSupported_ = false;
        fileExists_ = true;
        endInformation(false);
        const bool unauthorized = code == 401;
        if (fire(&DownLoadEvents::StatusChange,
                 std::wstring(unauthorized ? dltext::kUnauthorizedStatus : dltext::kAccessDeniedStatus)) &&
            fire(&DownLoadEvents::DLECode, int32_t{code}))
            fire(&DownLoadEvents::DLError, std::wstring(unauthorized ? dltext::kUnauthorized : dltext::kAccessDenied));
        return;
    }
    if (code == 404) {
        fileExists_ = false;
        endInformation(false);
        if (fire(&DownLoadEvents::DLError, std::wstring(dltext::kFileNotFound)) &&
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kFileNotFound)))
            fire(&DownLoadEvents::DLECode, int32_t{kNotFound});
        return;
    }
    if (code < 200 || code > 299) {
        // An error page or an unfollowed redirect is not the file.
        resumeSupported_ = false;
        fileExists_ = false;
        endInformation(false);
        if (fire(&DownLoadEvents::StatusChange, dltext::StatusRefused(code)) && fire(&DownLoadEvents::DLECode, int32_t{code}))
            fire(&DownLoadEvents::DLError, dltext::StatusRefusedError(code));
        return;
    }
    if (cancelRequested_)
        return cancelled();

    // Resume support is set only for an HTTP/1.1 answer. Other versions leave the earlier value in
    // place.
    if (status->version == L"1.1")
        resumeSupported_ = true;
    fileExists_ = true;
    // Starting the clock one second early keeps transfer's rate from dividing by zero. For
    // example, 2048 bytes half a second later give 2048 / 1.5, about 1365 bytes a second, shown as
    // "1.33 KB/S".
    startTime_ = waits.seconds() - 1.0;

    const auto length = ParseContentLength(HeaderValue(header, L"Content-Length"));
    // A missing length, or one above the int32 range the events carry, counts as unreadable
    // headers. lengthAnswer_ keeps which of the two it was, while fileSize_ goes back to 0.
    if (!length || *length > std::numeric_limits<int32_t>::max()) {
        lengthAnswer_ = length ? LengthAnswer::TooLarge : LengthAnswer::Missing;
        return unreadable();
    }
    lengthAnswer_ = LengthAnswer::Given;
    fileSize_ = static_cast<int32_t>(*length);
    fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kInformationComplete));
}

// The overwrite dialogue; false when a file in the way cannot be deleted.
bool DownLoadControl::resolveOverwrite(std::wstring& path)
{
    if (!FileThere(path))
        return true;
    // Without the prompt, an existing file is simply deleted.
    if (promptOverwrite_) {
        const std::wstring question = std::wstring(dltext::kOverwritePrefix) + path + L" ?";
        if (controls::ShowMessageBox(window_, question, std::wstring(dltext::kOverwriteTitle), MB_YESNO | MB_ICONINFORMATION) != IDYES) {
            for (;;) {
                const std::wstring answer = AskInput(std::wstring(dltext::kNewFilePrompt), std::wstring(dltext::kNewFileTitle), path);
                // An empty or single-space answer is refused and asked for again.
                if (answer.empty() || answer == L" ") {
                    controls::ShowMessageBox(window_, std::wstring(dltext::kNoFileText), std::wstring(dltext::kNoFileTitle), MB_OK | MB_ICONEXCLAMATION);
                    continue;
                }
                // Typing the same path asks whether to try again. Answering No keeps the path, so
                // the file there is deleted.
                if (answer == path) {
                    if (controls::ShowMessageBox(window_, std::wstring(dltext::kSameFileText), std::wstring(dltext::kSameFileTitle),
                                                 MB_YESNO | MB_ICONHAND) == IDYES)
                        continue;
                    break;
                }
                path = answer;
                break;
            }
        }
    }
    // True when nothing is at the final path or the file there was deleted.
    return !FileThere(path) || DeleteFileW(path.c_str());
}

void DownLoadControl::closeFile()
{
    // Dropping the File writes its gathered bytes and closes it, keeping what arrived on disk.
    file_.reset();
    inDownload_ = false;
}

// Ends the request and reports the error, the aborted status and kTransferFailed, stopping early
// if a handler destroys the control.
void DownLoadControl::failTransfer()
{
    closeFile();
    I1.Cancel();
    if (fire(&DownLoadEvents::DLError, dltext::DownloadError(url_)) &&
        fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kAbortedError)))
        fire(&DownLoadEvents::DLECode, int32_t{kTransferFailed});
}

void DownLoadControl::DownLoad()
{
    // A pending cancel stops the download silently and is left set.
    if (cancelRequested_)
        return;
    if (onlineCheck_ && !connected_) {
        I1.Cancel();
        if (fire(&DownLoadEvents::DLECode, int32_t{kNoConnection}) &&
            fire(&DownLoadEvents::DLError, std::wstring(dltext::kNoConnection)))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kNoConnectionStatus));
        return;
    }
    I1.URL(url_);
    const std::shared_ptr<bool> alive = alive_;
    // resolveOverwrite may replace the path with one the user typed, and it shows dialogs during
    // which the control can be destroyed.
    std::wstring path = SavePath();
    const bool cleared = resolveOverwrite(path);
    if (!*alive)
        return;
    if (!cleared)
        return failTransfer();
    // A fresh download always truncates, and transfer counts from 0.
    file_ = std::make_unique<File>(path, false);
    if (!file_->open())
        return failTransfer();
    inDownload_ = true;
    if (!fire(&DownLoadEvents::StatusChange, dltext::OpeningFile(path)))
        return;
    transfer(0);
}

void DownLoadControl::DLResume()
{
    if (cancelRequested_)
        return;
    if (onlineCheck_ && !connected_) {
        I1.Cancel();
        if (fire(&DownLoadEvents::DLECode, int32_t{kNoConnection}) &&
            fire(&DownLoadEvents::DLError, std::wstring(dltext::kNoConnection)))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kNoConnectionStatus));
        return;
    }
    I1.URL(url_);
    // Resumes into saveLocation_ exactly, without the KeepType path. A missing file, or a
    // directory there, ends the resume.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(saveLocation_.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        if (fire(&DownLoadEvents::DLError, std::wstring(dltext::kResumeFileMissing)) &&
            fire(&DownLoadEvents::DLECode, int32_t{kResumeFileMissing}))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kResumeFileMissingStatus));
        return;
    }
    if (!resumeSupported_) {
        if (fire(&DownLoadEvents::DLError, std::wstring(dltext::kResumeUnsupported)) &&
            fire(&DownLoadEvents::DLECode, int32_t{kResumeUnsupported}))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kResumeUnsupportedStatus));
        return;
    }
    // Joins the two 32-bit halves of the size. The result becomes the start of the requested
    // range.
    int64_t partial = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;

    const std::shared_ptr<bool> alive = alive_;
    I1.Execute(L"GET", RangeRequestHeader(partial));
    Waits& waits = CurrentWaits();
    while (I1.StillExecuting()) {
        if (!waits.wait(kPollMs, I1.ReadyEvent()) || !*alive) {
            if (*alive)
                I1.Cancel();
            return;
        }
    }
    if (cancelRequested_) {
        cancelRequested_ = false;
        I1.Cancel();
        if (fire(&DownLoadEvents::DLECode, int32_t{kCancelledCode}))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kCancelled));
        return;
    }
    // Append only after the part asked for; a server that ignored the range sends it all.
    const std::wstring header = I1.GetHeader();
    const auto status = ParseStatusLine(header);
    bool append = false;
    // A 206 appends only when Content-Range starts exactly at the partial size, for example
    // 1,000,000 for a 1,000,000-byte file. A 200 means the whole body is coming, so the file is
    // rewritten from offset 0. Any other answer fails.
    if (status && status->code == 206) {
        const auto range = ParseContentRange(HeaderValue(header, L"Content-Range"));
        if (!range || range->first != partial)
            return failTransfer();
        append = true;
    } else if (status && status->code == 200) {
        partial = 0;
    } else {
        return failTransfer();
    }
    // Restarted for this request, a second early as in GetFileInformation.
    startTime_ = waits.seconds() - 1.0;
    file_ = std::make_unique<File>(saveLocation_, append);
    if (!file_->open())
        return failTransfer();
    inDownload_ = true;
    if (!fire(&DownLoadEvents::StatusChange, dltext::OpeningFile(saveLocation_)))
        return;
    transfer(partial);
}

// Reads chunks from I1 into file_ until the body ends, firing Rate, TimeLeft, RecievedBytes,
// Percent and StatusChange after each chunk. offset is the bytes already in the file, which count
// toward done.
void DownLoadControl::transfer(int64_t offset)
{
    const std::shared_ptr<bool> alive = alive_;
    Waits& waits = CurrentWaits();
    int64_t received = 0;
    double lastPump = waits.seconds();

    auto cancelled = [&] {
        cancelRequested_ = false;
        closeFile();
        I1.Cancel();
        if (fire(&DownLoadEvents::DLECode, int32_t{kCancelledCode}))
            fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kCancelled));
    };
    auto closing = [&] {
        closeFile();
        I1.Cancel();
    };

    for (;;) {
        if (cancelRequested_)
            return cancelled();
        // A CHUNK of 0 or less still asks for one byte at a time.
        const Chunk chunk = I1.GetChunk(chunk_ > 0 ? static_cast<size_t>(chunk_) : 1);
        // The control may be gone once GetChunk returns, so alive is checked before any member is
        // used.
        if (!*alive)
            return;
        // A Closing chunk ends the run quietly, without events.
        if (chunk.kind == Chunk::Kind::Closing)
            return closing();
        if (chunk.kind == Chunk::Kind::Interrupted && cancelRequested_)
            return cancelled();
        if (chunk.kind == Chunk::Kind::Failed || chunk.kind == Chunk::Kind::Interrupted)
            return failTransfer(); // includes a body with no request behind it
        if (chunk.kind == Chunk::Kind::Data) {
            if (!file_->write(chunk.bytes))
                return failTransfer();
            received += static_cast<int64_t>(chunk.bytes.size());
            // The total must fit the int32 that RecievedBytes carries.
            if (offset + received > std::numeric_limits<int32_t>::max())
                return failTransfer();
        }

        const int64_t done = offset + received;
        const double rate = static_cast<double>(received) / (waits.seconds() - startTime_);
        // With fileSize_ 1,000,000, done 400,000 and rate 20,000, timeLeft is 30 seconds, shown as
        // "30 sec". A zero rate sends an empty TimeLeft.
        const double timeLeft = static_cast<double>(fileSize_ - done) / rate;
        if (!fire(&DownLoadEvents::Rate, dltext::FormatRate(rate)) ||
            !fire(&DownLoadEvents::TimeLeft, rate > 0 ? dltext::FormatTimeLeft(timeLeft) : std::wstring()) ||
            !fire(&DownLoadEvents::RecievedBytes, static_cast<int32_t>(done)) ||
            !fire(&DownLoadEvents::Percent, dltext::PercentDone(done, fileSize_)) ||
            !fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kReceiving)))
            return;

        // While paused, Paused is re-sent every 10 ms and a cancel is still honoured.
        while (paused_) {
            if (!waits.wait(kPollMs) || !*alive)
                return *alive ? closing() : void();
            if (cancelRequested_)
                return cancelled();
            if (!fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kPaused)))
                return;
        }
        // Data may come faster than it is written: let Pause and Cancel in all the same.
        if (waits.seconds() - lastPump >= kPumpEverySeconds) {
            lastPump = waits.seconds();
            // pump returning false means the program is closing, so the file is closed and the
            // request ended.
            if (!waits.pump() || !*alive)
                return *alive ? closing() : void();
        }
        if (chunk.kind == Chunk::Kind::End)
            break;
    }

    // Checked only when a length was announced.
    if (fileSize_ > 0 && offset + received < fileSize_)
        return failTransfer(); // the body ended short of its announced length
    // The last gathered bytes are written as the file closes: only a file that is whole on
    // disk is complete.
    const bool whole = file_->close();
    // close already flushed and released the handle, so the reset only frees the File and clears
    // inDownload_.
    closeFile();
    if (!whole)
        return failTransfer();
    // I1.Cancel releases the finished request, and runs only after both handlers left the control
    // alive.
    if (fire(&DownLoadEvents::DLComplete) && fire(&DownLoadEvents::StatusChange, std::wstring(dltext::kSuccessful)))
        I1.Cancel();
}

} // namespace maps
