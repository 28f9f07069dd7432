#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the game asks of the device it runs on. On the desktop: vibration is logged, web and
// store pages open in the user's browser through xdg-open (never through a shell), the list
// of installed packages comes from the configuration, and quitting ends the frame loop.
class Host {
 public:
  // Vibrates once for `milliseconds`; logged on the desktop.
  static void Vibrate(long milliseconds);
  static long vibrationCount();       // vibrations asked for in this run
  static long lastVibrationMillis();  // 0 before the first

  // True for an absolute http or https URL with a plain host name (or IPv4) and an optional
  // port, and no control characters anywhere.
  static bool IsWebUrl(std::string_view url);
  // Opens a web page. The URL is checked first and goes to the opener as one argument.
  static bool OpenURL(std::string_view url);

  // The store page address is the configured base with the package id appended
  // (base "https://store.example/apps/details?id=" + "com.maker.game").
  static void SetStoreBaseUrl(std::string base);
  static const std::string& storeBaseUrl();
  // Package ids are dotted names of letters, digits and underscores.
  static bool IsPackageId(std::string_view package);
  static bool OpenStorePage(std::string_view package);

  // The packages counted as installed on this device (a setting on the desktop).
  static void SetInstalledPackages(std::vector<std::string> packages);
  static const std::vector<std::string>& InstalledPackages();
  static bool IsPackageInstalled(std::string_view package);

  // Asks the frame loop to finish (no-op without an engine).
  static void Quit();
  // The program that opens pages, looked up in PATH when it has no slash. Default "xdg-open".
  static void SetOpenerProgram(std::string program);
  // Waits for the openers not yet collected and returns their exit codes (-1: killed or lost),
  // in start order. Finished openers are also collected at each OpenURL, so none lingers.
  static std::vector<int> WaitForOpeners();
};

}  // namespace engine
