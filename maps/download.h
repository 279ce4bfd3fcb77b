// The HTTP download control `DownLoad`: fetches one file into a local file in chunks and
// tells its host how it goes through events. GetFileInformation sends the request and reads
// the headers; DownLoad then reads that response's body. Every wait dispatches window
// messages, so the host's Pause and Cancel run in the middle of a transfer; the host may
// also destroy the control from any event or wait, after which the running method raises
// nothing more and returns (the destructor closes the file and drops the request).
#pragma once

#include "maps/inet.h"
#include "platform/controls/properties.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace maps {

// The host's handlers, each optional, raised synchronously in this declared order of the
// control's events.
struct DownLoadEvents {
    std::function<void()> DLComplete;
    std::function<void(const std::wstring& lpErrorDescription)> DLError;
    std::function<void(int32_t lErrorCode)> DLECode;
    std::function<void(int32_t lnumBYTES)> RecievedBytes;
    std::function<void(int32_t lPercent)> Percent;
    std::function<void(const std::wstring& lpStatus)> StatusChange;
    std::function<void(const std::wstring& lpRate)> Rate;
    std::function<void(const std::wstring& lpTime)> TimeLeft;
    std::function<void(const std::wstring& strState)> ConnectionState;
};

// Error codes of DLECode (a refused HTTP status is raised as its own number).
enum DownLoadCode : int32_t {
    kTransferFailed = 1,
    kNotFound = 2,
    kHeadersUnreadable = 3,
    kCancelledCode = 4,
    kNoConnection = 5,
    kResumeFileMissing = 6,
    kResumeUnsupported = 7,
};

// The connected-state question, behind a seam: Wine always answers "LAN". Fills the
// modem (1), LAN (2) and proxy (4) flags; true when connected.
using ConnectionProbe = std::function<bool(uint32_t& flags)>;
// The input box of the overwrite dialogue: (prompt, title, default answer) -> answer, empty
// for Cancel. Until the program installs its own, the default answer comes back.
using InputBoxFunction = std::function<std::wstring(const std::wstring&, const std::wstring&, const std::wstring&)>;
// Writes bytes to the save file's handle; true when all of them were written.
using FileWriter = std::function<bool(void* handle, const char* bytes, size_t count)>;

class DownLoadControl {
public:
    static constexpr const wchar_t* kDefaultUrl = L"http://127.0.0.1/maps/brim.zip";
    static constexpr const wchar_t* kDefaultSaveLocation = L"C:\\brim.tmp";
    static constexpr int32_t kDefaultChunk = 1024;
    static constexpr int kSizeTwips = 480;

    explicit DownLoadControl(controls::PropertyChangeSink* sink = nullptr);
    ~DownLoadControl();
    DownLoadControl(const DownLoadControl&) = delete;
    DownLoadControl& operator=(const DownLoadControl&) = delete;

    // Stored properties: read when the host's window loads, written when it saves.
    void ReadProperties(const controls::PropertyBag& bag);
    void WriteProperties(controls::PropertyBag& bag) const;

    // The control's window on its host (optional; it has no face). Keeps itself 480 x 480
    // twips whatever size the host gives it.
    void CreateWindowOn(void* parent, int x, int y);
    void* hWnd() const { return window_; }

    DownLoadEvents& events() { return *events_; }

    bool InDL() const { return inDownload_; }
    bool AResume() const { return resumeSupported_; }
    bool CPause() const { return paused_; }
    bool CCancel() const { return cancelRequested_; }
    int32_t ROLLBACK() const { return rollback_; }
    void ROLLBACK(int32_t lnumBYTES);
    bool ResumeSupported() const { return resumeSupported_; }
    bool Connected() const { return connected_; }
    bool PromptOverwrite() const { return promptOverwrite_; }
    void PromptOverwrite(bool DoPrompt);
    bool OnlineCheck() const { return onlineCheck_; }
    void OnlineCheck(bool DoCheck);
    bool KeepType() const { return keepType_; }
    void KeepType(bool IsKeep);
    bool FileExists() const { return fileExists_; }
    int32_t FileSize() const { return fileSize_; }
    // What the last header request's 2xx answer said of the body's length, so that a host
    // can tell the player why such an answer was not fetched (FileSize 0, code 3).
    enum class LengthAnswer { NoAnswer, Given, Missing, TooLarge };
    LengthAnswer AnsweredLength() const { return lengthAnswer_; }
    const std::wstring& url() const { return url_; }
    void url(const std::wstring& New_Url);
    int32_t CHUNK() const { return chunk_; }
    void CHUNK(int32_t New_CHUNK);
    const std::wstring& SaveLocation() const { return saveLocation_; }
    void SaveLocation(const std::wstring& New_Location);

    void DownLoad();
    void GetFileInformation();
    void Cancel();
    void DLResume();
    void Pause(bool blnPause);

    // The path DownLoad writes to (SaveLocation, or with KeepType the url's extension on it).
    std::wstring SavePath() const;

    // Seams for tests and for the program's own dialogues.
    static void SetConnectionProbe(ConnectionProbe probe);   // empty: the system's
    static void SetInputBox(InputBoxFunction inputBox);      // empty: the default answer
    // The time-outs of the controls made from now on (tests shorten the quiet limit).
    static void SetTransferLimits(TransferLimits limits);
    static void SetFileWriter(FileWriter writer);            // empty: WriteFile

private:
    class File;
    bool checkConnection();
    void endInformation(bool requestCancelled);
    bool resolveOverwrite(std::wstring& path);
    // Reads the body into file_ from `offset`; shared by DownLoad and DLResume.
    void transfer(int64_t offset);
    void failTransfer();
    void closeFile();
    void changed(const wchar_t* key);

    template <typename Handler, typename... Args>
    bool fire(Handler DownLoadEvents::*which, Args&&... args);

    controls::PropertyChangeSink* sink_;
    std::shared_ptr<DownLoadEvents> events_ = std::make_shared<DownLoadEvents>();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    InternetTransfer I1;
    std::unique_ptr<File> file_;
    void* window_ = nullptr;

    bool resumeSupported_ = false;
    bool cancelRequested_ = false;
    bool paused_ = false;
    std::wstring url_ = kDefaultUrl;
    int32_t fileSize_ = 0;
    LengthAnswer lengthAnswer_ = LengthAnswer::NoAnswer;
    int32_t chunk_ = kDefaultChunk;
    bool fileExists_ = false;
    std::wstring saveLocation_ = kDefaultSaveLocation;
    bool keepType_ = false;
    bool onlineCheck_ = false;
    bool promptOverwrite_ = false;
    bool connected_ = false;
    int32_t rollback_ = 0;
    bool inDownload_ = false;
    double startTime_ = 0;
};

// The save path rule of KeepType: SaveLocation up to its last dot among the last six
// characters, then the url's extension. An extension holding a path character is dropped.
std::wstring KeepTypePath(const std::wstring& saveLocation, const std::wstring& url);

} // namespace maps
