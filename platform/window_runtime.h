// The window runtime: windows made from stored definitions, their controls and events, message
// boxes, threads, notifications between threads and processes.
//
// A window belongs to the thread that creates it; every operation on a window is called on that
// thread, except PostEvent and PostUserEvent, which any thread may call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace winrt {

using ThreadNumber = std::int32_t;
inline constexpr ThreadNumber kHostThread = 1; // the host's main thread

// ---- Window definitions (stored data the runtime creates windows from) ----------------------

enum class ControlKind { Button, TreeList, Sheet, Tab, CheckBox, Entry, DropList };

struct FontDefinition {
    std::string_view face;
    int points = 0;
    std::int32_t colour = -1;
    int weight = 400;
};

// Positions and sizes are dialog units of the window's font: a quarter of the average character
// width across, an eighth of its height down. Colours are 0x00BBGGRR, -1 for the default.
struct ControlDefinition {
    int number = 0; // 1-based position in the definition
    std::string_view name;
    ControlKind kind = ControlKind::Button;
    int x = 0, y = 0, width = 0, height = 0; // 0 width/height: the platform's default size
    int parent = 0;                          // number of the containing control, 0: the window
    std::string_view text;                   // button text, "&" marks the Alt key
    std::string_view format;                 // list format
    std::string_view tip;
    std::string_view status_message;
    std::string_view icon; // image file name
    std::string_view cursor;
    std::int32_t background = -1;
    FontDefinition font{}; // empty face: the window's font
    int dropped_rows = 0;  // rows shown when a drop-down list is opened
    int text_capacity = 0; // characters an entry edits
};

struct WindowDefinition {
    std::string_view resource;
    std::string_view name;
    std::string_view label;
    int width = 0, height = 0;
    FontDefinition font;
    std::int32_t background = -1;
    int icon = 0; // platform standard icon number
    std::span<const ControlDefinition> controls;
};

// ---- Bound variables ----------------------------------------------------------------------

// One row as a list draws it.
struct ListRow {
    std::string_view text;
    std::int32_t normal_fg = 0, normal_bg = -1, selected_fg = 0, selected_bg = -1;
    std::int32_t icon = 0;
    std::int32_t level = 1; // tree lists: depth, negative when collapsed
};

// The records a list shows, read and reshaped on the window's thread only.
class ListSource {
  public:
    virtual ~ListSource() = default;
    virtual int Count() const = 0;
    virtual ListRow Row(int position) const = 0; // 1-based
    // Opening or closing a node by its mark stores the new signed level.
    virtual void SetLevel(int position, std::int32_t level) = 0;
    // A number that changes whenever any row changes, so that rows are read again only after a
    // change. 0: the source cannot tell, and its rows are read at every redisplay.
    virtual std::uint64_t Generation() const { return 0; }
};

struct Binding {
    int control = 0;
    ListSource* list = nullptr;    // lists
    std::span<char> text;          // entries: a blank-padded text variable
    std::uint8_t* value = nullptr; // check boxes: 1 checked, 0 not
};

// ---- Events --------------------------------------------------------------------------------

enum class EventKind {
    Accepted,     // a control was accepted: button pressed, list row chosen, entry confirmed
    NewSelection, // the selected row of a list changed
    User,         // a user event posted by another thread (code)
    HotKey,       // a registered, activated hot key (code)
    Close,        // the window is to close
};

struct Event {
    EventKind kind = EventKind::Accepted;
    int control = 0;       // Accepted, NewSelection
    std::int32_t code = 0; // User: event number; HotKey: key code
};

inline constexpr std::int32_t kKeyAltF11 = 0x047A;
inline constexpr std::int32_t kKeyAltF12 = 0x047B;

class Window; // owned by the runtime, reached through the operations below

// ---- Windows -------------------------------------------------------------------------------

// Creates a hidden window from its definition with its variables bound; the calling thread owns it.
Window* CreateWindow(const WindowDefinition& definition, std::span<const Binding> bindings);
void DestroyWindow(Window* window);

void Open(Window& window); // shows it for the first time
void SetTitle(Window& window, std::string_view title);
void SetDockingState(Window& window, int state);         // bits: left 1, top 2, floating 16
void SetDockingPositions(Window& window, int positions); // permitted positions, same bits
void SetAttribute(Window& window, int control, int attribute, int value); // 0: the window
void Focus(Window& window, int control);
void DisableControl(Window& window, int control);
void HideControl(Window& window, int control);
// A row outside the list selects none; a tree list scrolls the least that brings the row into view.
void SelectRow(Window& window, int control, int row);
int SelectedRow(const Window& window, int control); // 0 when none
int WindowHeight(const Window& window);
int ControlY(const Window& window, int control);
int ControlHeight(const Window& window, int control);
void SetControlHeight(Window& window, int control, int height);
// Redisplays every control from its bound variables and publishes what the window shows.
void Display(Window& window);
// Takes the values the user entered in the controls into their bound variables.
void Update(Window& window);
void HideWindow(Window& window);
void ShowWindow(Window& window);
bool IsHidden(const Window& window);
void Activate(Window& window);
void RegisterHotKey(Window& window, std::int32_t key_code);
void ActivateHotKeys(Window& window);
void PressKey(Window& window, std::int32_t key_code); // into the window's keyboard input

// Queues an event for the window; callable from any thread.
void PostEvent(Window& window, const Event& event);
// Waits for the window's next event and applies the input data it carries to the bound
// variables before returning it.
Event NextEvent(Window& window);

// ---- Message boxes -------------------------------------------------------------------------

enum class Icon { None, Information, Question, Exclamation, Stop };
enum Button : unsigned { kOk = 1, kYes = 2, kNo = 4, kCancel = 8 };

// Shows a message box and blocks the calling thread until the user answers it; returns the button
// chosen (kCancel when the box is closed otherwise, or when no front end can show it).
// default_button 0: none named.
Button Message(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
               unsigned default_button, int style = 0);

// ---- Threads and notifications -------------------------------------------------------------

using Procedure = void (*)();
using TextProcedure = void (*)(const char* argument);

// Starts a procedure on a new thread with (at least) the requested stack; the new thread's
// number, or 0 when it could not be started.
ThreadNumber StartThread(Procedure procedure, std::size_t stack_bytes);
ThreadNumber StartThread(TextProcedure procedure, std::size_t stack_bytes,
                         std::string_view argument);
ThreadNumber CurrentThread();

// Queues a notification for a thread; does not wait for it to be handled.
void Notify(ThreadNumber thread, std::int32_t code, std::int32_t parameter);

// ---- Processes -----------------------------------------------------------------------------

// Runs a program as a new process without waiting for it: no shell, the program looked up by the
// runtime's rule (the host's directory of executables, then PATH, never the current directory),
// and the parameter text passed as one argument. False when it could not be started.
bool RunProgram(std::string_view program, std::string_view parameter_text);

} // namespace winrt
