// MainWindow: the program's one window, its controls made from the layout table.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "blocklist_dialog.h"
#include "drawn_controls.h"
#include "export_dialog.h"
#include "generation.h"
#include "layout.h"
#include "result_list_view.h"
#include "result_rows.h"
#include "tray_icon.h"

namespace shell {

class MainWindow {
 public:
  MainWindow() = default;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  // Loads the window: creates it centred on the screen with every control, laid out for the
  // display's scale, still hidden; attaches the tooltips and the tray icon; then shows it.
  bool Create(HINSTANCE instance, int show);
  HWND hwnd() const { return hwnd_; }
  // A control of the layout; null when it has no window.
  HWND Control(ControlId id) const;
  // The DPI the window is laid out for.
  int dpi() const { return dpi_; }
  HFONT FontFor(FontKind font) const;

  // Keyboard handling of the message loop: Tab and Shift+Tab in the window's own order, Enter
  // and Esc swallowed. True when the message was consumed.
  bool PreTranslateMessage(const MSG& message);

  // Ends a generation run that may still be going; call once the window is gone.
  void StopRun();

  // The program menu's choices. They last while the program runs, nothing keeps them after, and
  // a run takes them when it starts.
  struct Choices {
    nickname::CharPool pool = nickname::CharPool::Default;
    BlocklistTexts blocklist;  // as typed into the 屏蔽字 dialog
    // What a run blocks: the blocklist's Han characters (GBK codes, ascending) and its words (null
    // when none), with the built-in list's when clean is on.
    std::vector<std::uint16_t> blocked;
    std::shared_ptr<const nickname::BlockedWords> words;
    bool unique = false;
    bool readings = false;
    bool surnameShares = false;  // single surnames by their share of the population
    bool wordBodies = false;     // bodies made of words, not of the pool's characters
    bool clean = false;          // the built-in list of what no one wants in a name blocks too
    // Whether a run can be refused: only the pool, bodies of words, the blocklists and no repeats
    // make it so.
    bool CanRefuse() const {
      return pool != nickname::CharPool::Default || wordBodies || clean || !blocked.empty() || words ||
             unique;
    }
  };
  const Choices& choices() const { return choices_; }
  // The program menu, under 菜单 (a click on it, or F10): shows it and carries out the choice.
  void ShowProgramMenu();
  // The program menu's actions (its table of commands names them).
  void OnBlocklistChosen();
  void OnCleanSwitched();
  void OnExportCsvChosen();
  void OnAboutChosen();
  // Carries out a command of the program menu (IDM_… of resource.h).
  void OnProgramMenuCommand(int command);
  // The commands the program menu's table carries out, each once: every item of the menu in the
  // resource script has one.
  static std::vector<int> ProgramMenuCommands();

  run::ResultRows& rows() { return rows_; }
  ResultListView& listView() { return listView_; }
  const PictureButton* pictureButton(ControlId id) const;
  const LinkLabel* linkLabel(ControlId id) const;
  HWND tooltip() const { return tooltip_; }
  bool trayIconAdded() const { return tray_.added(); }
  // The head a run gives the next nickname: the first selected head box, as the boxes stood at
  // the last click on one of them, or at the start of the run.
  nickname::HeadKind head() const { return head_.load(); }

 private:
  // Control identifiers (WM_COMMAND) count from here, in layout order.
  static constexpr int kFirstControlId = 100;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                        DWORD_PTR data);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  void OnCreate();
  void OnDpiChanged(int dpi, const RECT& suggested);
  void OnCommand(int id, int code);
  LRESULT OnNotify(NMHDR* header);
  LRESULT OnControlColour(HDC dc, HWND control);
  void OnDrawItem(const DRAWITEMSTRUCT* item);
  void OnRowsTimer();
  void OnRunFinished();
  void OnDestroy();

  void AttachTooltipsAndTrayIcon();
  void HideInTrayWhenMinimised();
  void RestoreOnTrayDoubleClick(LPARAM mouseMessage);
  void OnCloseButtonClicked();
  void OnMinimiseButtonClicked();

  void OnGenerateClicked();
  bool CanStart(const nickname::GenerationOptions& options, std::unique_ptr<nickname::FingerprintSet>& seen);
  std::wstring Why(const nickname::Shortfall& shortfall, nickname::HeadKind head, std::uint64_t wanted,
                   bool running) const;
  static std::wstring HeadName(nickname::HeadKind head);
  void OnMenuIdle();
  void OnClearClicked();
  void OnExportClicked();
  void OnHeadBoxClicked(ControlId box);
  nickname::GenerationOptions ReadGenerationOptions() const;
  nickname::HeadKind CheckedHead() const;
  std::string EditText(ControlId edit) const;
  bool IsChecked(ControlId box) const;
  void WaitForWorker();

  void MakeFonts();
  void CreateControls();
  void LayOutControls();
  void AttachDrawnControl(int index);
  int IndexOf(HWND control) const;
  HBRUSH BrushFor(std::uint32_t colour);
  std::uint32_t SurfaceColour(int index) const;

  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  std::vector<HWND> controls_;
  HFONT yahei12_ = nullptr;
  HFONT yahei14_ = nullptr;
  HFONT guiFont_ = nullptr;  // the system's GUI font at another display's scale; null at the system's
  std::vector<std::pair<std::uint32_t, HBRUSH>> brushes_;
  // Drawn controls by layout row (null for the other rows).
  std::vector<std::unique_ptr<PictureButton>> pictureButtons_;
  std::vector<std::unique_ptr<LinkLabel>> linkLabels_;
  Picture grip_;
  HWND tooltip_ = nullptr;
  TrayIcon tray_;
  bool loaded_ = false;     // position events count only once loading is done
  bool exporting_ = false;  // the save dialog is open

  run::ResultRows rows_;
  ResultListView listView_{rows_};
  std::atomic<nickname::HeadKind> head_{nickname::HeadKind::None};
  std::atomic<bool> stopRun_{false};
  std::atomic<bool> runFinished_{true};
  std::thread worker_;
  FileDialogSettings dialog_;
  FileDialogSettings csvDialog_;
  Choices choices_;
  nickname::RunEnd runEnd_;     // how the last run ended: written by its worker before runFinished_
  std::uint64_t runCount_ = 0;  // the nicknames it was asked for
};

}  // namespace shell
