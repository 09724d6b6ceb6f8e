// The shared data module BDCOM: its shared globals, per-thread globals, framework classes and
// shared tables with their managers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/window_runtime.h"

#define BDCOM_API __attribute__((visibility("default")))

namespace bdcom {

enum class TextForm { BlankPadded, ZeroTerminated };

// One process-wide text global. Each single read or write is atomic; callers take no lock.
// BlankPadded holds exactly Width characters; ZeroTerminated holds up to Width characters as given.
template <std::size_t Width, TextForm Form = TextForm::BlankPadded> class SharedText {
  public:
    static constexpr std::size_t kWidth = Width;

    std::string Get() const {
        std::lock_guard lock(mutex_);
        return Form == TextForm::BlankPadded ? std::string(value_.View())
                                             : std::string(value_.View().substr(0, length_));
    }
    void Set(std::string_view s) {
        std::lock_guard lock(mutex_);
        value_.Assign(s);
        length_ = text::FitUtf8(s, Width).size();
    }
    // Character at a 1-based position (a blank past the end).
    char At(std::size_t position) const {
        std::lock_guard lock(mutex_);
        return position <= Width ? value_.At(position) : ' ';
    }
    // Stores one character at a 1-based position and leaves the rest as it was.
    void SetAt(std::size_t position, char c) {
        std::lock_guard lock(mutex_);
        value_.SetAt(position, c);
        if (position > length_ && position <= Width)
            length_ = position;
    }

  private:
    mutable std::mutex mutex_;
    text::FixedText<Width> value_;
    std::size_t length_ = 0;
};

// One process-wide byte global.
class SharedByte {
  public:
    std::uint8_t Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Set(std::uint8_t v) {
        std::lock_guard lock(mutex_);
        value_ = v;
    }

  private:
    mutable std::mutex mutex_;
    std::uint8_t value_ = 0;
};

// A process-wide record of raw bytes, read and written by offset.
template <std::size_t Size> class SharedRecord {
  public:
    std::int32_t GetInt32(std::size_t offset) const {
        std::lock_guard lock(mutex_);
        std::int32_t v = 0;
        if (offset + sizeof v <= Size)
            __builtin_memcpy(&v, bytes_ + offset, sizeof v);
        return v;
    }
    void SetInt32(std::size_t offset, std::int32_t v) {
        std::lock_guard lock(mutex_);
        if (offset + sizeof v <= Size)
            __builtin_memcpy(bytes_ + offset, &v, sizeof v);
    }

  private:
    mutable std::mutex mutex_;
    unsigned char bytes_[Size] = {};
};

inline constexpr std::size_t kPanelSignalOffset = 317;

} // namespace bdcom

// ---- Shared globals (one copy per process) ---------------------------------------------------

namespace GLO {
using bdcom::SharedText;
using bdcom::TextForm;
extern BDCOM_API SharedText<40, TextForm::ZeroTerminated> USUARIO;
extern BDCOM_API SharedText<40, TextForm::ZeroTerminated> PASSWORD;
extern BDCOM_API SharedText<20, TextForm::ZeroTerminated> GRUPO;
extern BDCOM_API SharedText<20, TextForm::ZeroTerminated> COMPANIA;
extern BDCOM_API SharedText<240> BOTON;
extern BDCOM_API SharedText<2, TextForm::ZeroTerminated> BODEGA;
extern BDCOM_API SharedText<8, TextForm::ZeroTerminated> MODULO;
extern BDCOM_API SharedText<20, TextForm::ZeroTerminated> E_D;
extern BDCOM_API SharedText<20, TextForm::ZeroTerminated> DCMTPDOCTO;
extern BDCOM_API SharedText<2, TextForm::ZeroTerminated> ENVIO;
extern BDCOM_API SharedText<20> MODULOINC;
extern BDCOM_API bdcom::SharedRecord<512> GLO_QVARIA; // PanelSignal at kPanelSignalOffset
} // namespace GLO

namespace ZEG {
using bdcom::SharedText;
using bdcom::TextForm;
extern BDCOM_API SharedText<40, TextForm::ZeroTerminated> USUARIO;
extern BDCOM_API SharedText<12> APLICACION;
extern BDCOM_API SharedText<4> GRUPO;
extern BDCOM_API SharedText<25> PROCESO;
extern BDCOM_API bdcom::SharedByte A_ADI, A_MOD, A_BOR, A_VERONLY;
extern BDCOM_API SharedText<8, TextForm::ZeroTerminated> OCULTAARBOL;
extern BDCOM_API SharedText<1> PASO;
extern BDCOM_API SharedText<60> CNFOPCION;
extern BDCOM_API SharedText<20, TextForm::ZeroTerminated> SGAMODULO;
} // namespace ZEG

// ---- Per-thread globals -----------------------------------------------------------------------

extern BDCOM_API thread_local std::uint8_t GlobalRequest;
extern BDCOM_API thread_local std::uint8_t GlobalResponse;
extern BDCOM_API thread_local std::int32_t VCRRequest;

// ---- Framework classes ----------------------------------------------------------------------

class BDCOM_API ErrorStatusClass {
  public:
    virtual ~ErrorStatusClass();
    int LastCode() const { return last_code_; }
    void SetLastCode(int code) { last_code_ = code; }

  private:
    int last_code_ = 0;
};

class BDCOM_API ErrorClass {
  public:
    virtual ~ErrorClass();
    virtual void Init(ErrorStatusClass* status);
    virtual void Kill();
    // The procedure that errors are reported for; without a name it is reset.
    virtual void SetProcedureName(std::optional<std::string_view> name = std::nullopt);
    std::string ProcedureName() const;
    // Reports an error; the report carries the procedure name in force.
    virtual void Throw(int code, std::string_view message);

  protected:
    ErrorStatusClass* status_ = nullptr;

  private:
    mutable std::mutex mutex_;
    std::string procedure_name_;
};

class BDCOM_API TranslatorClass {
  public:
    virtual ~TranslatorClass();
    virtual void Init();
    virtual void Kill();
    // The run-time translation of a text (the text itself when none is known).
    virtual std::string Translate(std::string_view text) const;
};

class BDCOM_API INIClass {
  public:
    INIClass();
    virtual ~INIClass();
    virtual void Init(std::string_view file_name);
    virtual std::string Fetch(std::string_view section, std::string_view key,
                              std::string_view default_value = {}) const;
    virtual void Update(std::string_view section, std::string_view key, std::string_view value);
    std::string FileName() const { return file_name_; }

  private:
    struct Contents;
    std::string file_name_;
    std::unique_ptr<Contents> contents_; // sections and keys in file order, guarded
};

// The manager of one shared table on one thread.
class BDCOM_API FileManager {
  public:
    explicit FileManager(std::string_view table_name);
    virtual ~FileManager();
    void SetErrors(ErrorClass* errors) { errors_ = errors; }
    ErrorClass* Errors() const { return errors_; }
    std::string_view TableName() const { return table_name_; }

    std::string DriverName() const;
    // Sends a command to the table's driver; the driver's reply.
    std::string SendDriverCommand(std::string_view command);
    void ClearBuffer(); // blanks the record buffer
    void SetToStart();  // positions before the first record
    int Next();         // reads the next record into the buffer; 0 on success
    // A field of the record buffer as text (blank when the field does not exist).
    std::string Field(std::string_view field_name) const;

  private:
    friend class RelationManager;
    struct State;
    std::string table_name_;
    ErrorClass* errors_ = nullptr;
    std::unique_ptr<State> state_; // open flag, position and record buffer
};

// Opens and closes one table (and those related to it) on one thread.
class BDCOM_API RelationManager {
  public:
    explicit RelationManager(FileManager& file);
    int Open();  // 0 on success
    int Close(); // 0 on success
    FileManager& File() { return file_; }

  private:
    FileManager& file_;
};

namespace bdcom {
inline constexpr int kSharedTableCount = 347;
// Results of the table operations besides 0.
inline constexpr int kCannotOpenTable = 2;
inline constexpr int kNoRecord = 33;
inline constexpr int kTableNotOpen = 37;
// The calling thread's managers of every shared table, in no particular order.
BDCOM_API std::span<FileManager* const> AllTableManagers();
} // namespace bdcom

// The calling thread's managers of the two tables this module reads.
BDCOM_API FileManager& ACCESS_TAO();
BDCOM_API FileManager& ACCESS_VSY();
BDCOM_API RelationManager& RELATE_TAO();
BDCOM_API RelationManager& RELATE_VSY();

// ---- Window framework -----------------------------------------------------------------------

class BDCOM_API ToolbarClass {
  public:
    virtual ~ToolbarClass();
};

// Runs one window: Run calls Init, hands the window's events to the Take operations while Init
// returned 0, then calls Kill. Operations return 0 to go on, 5 when an event needs nothing more.
// The virtual operations keep the framework's slot order.
class BDCOM_API WindowManager {
  public:
    virtual ~WindowManager();

    virtual std::uint8_t Ask();
    virtual std::uint8_t Init();
    virtual std::uint8_t Kill();
    virtual void Open();
    virtual void Open(winrt::Window& window, winrt::Window* owner = nullptr);
    virtual void PrimeFields();
    virtual void PrimeUpdate();
    virtual void Reset(std::uint8_t force = 0);
    virtual void RestoreField(int control);
    virtual std::uint8_t Run();
    virtual std::uint8_t Run(std::uint16_t number, std::uint8_t request);
    virtual void SetAlerts();
    virtual void SetResponse(std::uint8_t response);
    virtual std::uint8_t TakeAccepted();
    virtual std::uint8_t TakeCompleted();
    virtual std::uint8_t TakeCloseEvent();
    virtual std::uint8_t TakeEvent();
    virtual std::uint8_t TakeFieldEvent();
    virtual std::uint8_t TakeNewSelection();
    virtual std::uint8_t TakeNotify(std::int32_t code, std::int32_t thread, std::int32_t parameter);
    virtual std::uint8_t TakeRejected();
    virtual std::uint8_t TakeSelected();
    virtual std::uint8_t TakeWindowEvent();
    virtual void Update();
    virtual std::uint8_t TakeDisableButton(int control, std::uint8_t state);
    virtual void InsertAction();
    virtual void ChangeAction();
    virtual void DeleteAction();
    virtual void SaveOnChangeAction();
    virtual void SaveOnInsertAction();

    // Attaches a toolbar or a translator to the window.
    void AddItem(ToolbarClass& toolbar);
    void AddItem(TranslatorClass& translator);

    std::uint8_t Request = 0;
    int FirstField = 0;
    std::int32_t* VCRRequest = nullptr;
    ErrorClass* Errors = nullptr;

    // The event being handled and the window being run.
    const winrt::Event& CurrentEvent() const { return event_; }
    winrt::Window* CurrentWindow() const { return window_; }
    std::uint8_t Response() const { return response_; }

    // The update run last asked of the base Run (number, request); this framework has no update
    // procedures, so the base only keeps what it was asked.
    struct UpdateRun {
        std::uint16_t number = 0;
        std::uint8_t request = 0;
    };
    const std::optional<UpdateRun>& LastUpdateRun() const { return last_update_run_; }

  private:
    winrt::Window* window_ = nullptr;
    winrt::Event event_{};
    std::uint8_t response_ = 0;
    bool closing_ = false;
    std::optional<UpdateRun> last_update_run_;
    ToolbarClass* toolbar_ = nullptr;
    TranslatorClass* translator_ = nullptr;
};
