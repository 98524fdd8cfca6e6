// backend.h -- the seam between the platform layer and the system it runs on.
//
// A backend opens and closes displays, presents frames, hands over pending system events, keeps
// the clock and opens the audio device. The rules built on top (input counting, the mixer, byte
// buffers, pictures) live above this seam and are the same for every backend. The game uses the
// SDL2 backend (platform/sdl/); tests and benchmarks use the headless one (platform/headless/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TImage;

// Key codes run from 1 to KEYCOUNT - 1. Letters are their capital's ASCII code ('A' to 'Z'),
// digits theirs (KEY0 to KEY0 + 9); F1 to F12 run on from KEYF1 and the keypad's digits from
// KEYNUMPAD0. The game asks for Escape, Space, the arrows, 0, E, T, left Shift and left Control.
constexpr int KEYCOUNT = 256;

constexpr int KEYBACKSPACE = 8;
constexpr int KEYTAB = 9;
constexpr int KEYRETURN = 13;  // either Return or the keypad's Enter
constexpr int KEYPAUSE = 19;
constexpr int KEYCAPSLOCK = 20;
constexpr int KEYESCAPE = 27;
constexpr int KEYSPACE = 32;
constexpr int KEYPAGEUP = 33;
constexpr int KEYPAGEDOWN = 34;
constexpr int KEYEND = 35;
constexpr int KEYHOME = 36;
constexpr int KEYLEFT = 37;
constexpr int KEYUP = 38;
constexpr int KEYRIGHT = 39;
constexpr int KEYDOWN = 40;
constexpr int KEYPRINTSCREEN = 44;
constexpr int KEYINSERT = 45;
constexpr int KEYDELETE = 46;
constexpr int KEY0 = 48;
constexpr int KEYE = 69;
constexpr int KEYT = 84;
constexpr int KEYLWIN = 91;
constexpr int KEYRWIN = 92;
constexpr int KEYMENU = 93;
constexpr int KEYNUMPAD0 = 96;
constexpr int KEYMULTIPLY = 106;  // the keypad's operators and point
constexpr int KEYADD = 107;
constexpr int KEYSUBTRACT = 109;
constexpr int KEYDECIMAL = 110;
constexpr int KEYDIVIDE = 111;
constexpr int KEYF1 = 112;
constexpr int KEYNUMLOCK = 144;
constexpr int KEYSCROLLLOCK = 145;
constexpr int KEYLSHIFT = 160;
constexpr int KEYRSHIFT = 161;
constexpr int KEYLCONTROL = 162;
constexpr int KEYRCONTROL = 163;
constexpr int KEYLALT = 164;
constexpr int KEYRALT = 165;
constexpr int KEYSEMICOLON = 186;  // punctuation, by its place on a US keyboard
constexpr int KEYEQUALS = 187;
constexpr int KEYCOMMA = 188;
constexpr int KEYMINUS = 189;
constexpr int KEYPERIOD = 190;
constexpr int KEYSLASH = 191;
constexpr int KEYGRAVE = 192;
constexpr int KEYLEFTBRACKET = 219;
constexpr int KEYBACKSLASH = 220;
constexpr int KEYRIGHTBRACKET = 221;
constexpr int KEYAPOSTROPHE = 222;

// DisplayMode flags.
constexpr int GRAPHICSBACKBUFFER = 2;
constexpr int GRAPHICSDEPTHBUFFER = 8;

// The audio format: interleaved 16-bit samples, MIXCHANNELS (stereo) at MIXRATE frames a second.
constexpr int MIXRATE = 44100;
constexpr int MIXCHANNELS = 2;

enum class InputEventType {
  KeyDown,          // code: key code; repeat: set for auto-repeat
  KeyUp,            // code: key code
  MouseMove,        // x, y: pointer position in display pixels
  MouseButtonDown,  // code: button 1 left, 2 right, 3 middle
  MouseButtonUp,
  FocusLost,  // the display lost or regained the keyboard focus: all input state is cleared
  FocusGained,
};

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  int code = 0;
  bool repeat = false;
  int x = 0;
  int y = 0;
};

struct DisplayMode {
  int width = 0;
  int height = 0;
  int depth = 0;  // 0: a window; otherwise full screen
  int hz = 0;
  int flags = 0;        // GRAPHICSBACKBUFFER, GRAPHICSDEPTHBUFFER
  bool opengl = false;  // a plain OpenGL display rather than a picture display
};

// Fills frames of the audio format. Called on the audio thread.
class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual void Mix(int16_t* out, int frames) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens a display (any open one has been closed first). False when none can be opened.
  virtual bool OpenDisplay(const DisplayMode& mode) = 0;
  // Closes the open display and restores the desktop's mode.
  virtual void CloseDisplay() = 0;
  // Shows the back buffer: sync 1 at the vertical blank, -1 paced to the refresh rate.
  virtual void Present(int sync) = 0;
  // Appends every pending system event to out.
  virtual void TakeEvents(std::vector<InputEvent>& out) = 0;
  virtual void SetPointerVisible(bool visible) = 0;

  // Picture display drawing: clear to a colour; draw a cell of an image at its own size with
  // its top-left corner at (x, y), tinted by (r, g, b), mask blended (alpha below 0.5 not drawn).
  virtual void ClearPicture(int r, int g, int b) = 0;
  virtual void DrawPicture(const TImage& image, int frame, float x, float y, int r, int g,
                           int b) = 0;

  // Milliseconds since some fixed point, and a sleep.
  virtual uint32_t Millis() = 0;
  virtual void Sleep(int ms) = 0;

  // Starts pulling audio from source in the audio format. False when no device opens;
  // the sound layer then plays into silence. Called on a thread of the sound layer's own (on the
  // main thread where no thread can be made), which has ended before any other call of the
  // backend's audio or its destruction.
  virtual bool OpenAudio(AudioSource* source) = 0;
  virtual void CloseAudio() = 0;

  // Ends the process as a lost display does when the open display's connection has gone; takes
  // no event, and otherwise does nothing. For a main thread that waits and makes no other call
  // of the backend meanwhile (worker.h). Main thread only.
  virtual void WatchDisplay() {}

  // The display the backend opens its displays on, as a line naming it would give it ("X display
  // :0"); empty where it has no name.
  virtual std::string DisplayName() { return ""; }

  // The last exit step (signals.h): the display and the audio device are closed by then. Nothing
  // of the backend is called after it.
  virtual void Shutdown() {}
};

// Makes backend the one every platform operation goes through. Until one is installed, a null
// backend serves: no display opens, no events arrive, no audio device opens.
void InstallBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();

// Has InstallBackend call release before it replaces the installed backend, so that a service
// holding something the old one opened (the sound output's device) lets go of it first. The
// same function given twice is called once.
void OnBackendReplaced(void (*release)());
