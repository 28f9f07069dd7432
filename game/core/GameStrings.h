/*
 * Holds message texts as compile-time constants, so callers use them without an object.
 */
#pragma once

// The game's fixed message texts.
struct GameStrings {
  static constexpr const char* adLoading = "Ad is loading...";
  static constexpr const char* getStarUnlock = "Collect more stars unlock!";
  static constexpr const char* unlockSuccess = "Unlock success!";
  static constexpr const char* checkInput = "The name is not in the correct format.";
  static constexpr const char* checkNetworke = "Please check your network!";
  // Unlike checkNetworke, this one also asks for another try.
  static constexpr const char* checkNetworke_download = "Please check your network and try again!";
  static constexpr const char* loginFail = "Login failed!";
  static constexpr const char* updateVersion = "Please update your app version!";
  static constexpr const char* LackOfCoin = "Lack of coins!";
  static constexpr const char* LackOfCash = "Lack of cash!";
  static constexpr const char* LackOfPiece = "Lack of pieces!";
  // Close in meaning to LackOfCoin but a separate text; changing one leaves the other as it is.
  static constexpr const char* notEnoughCoin = "You haven't enough coins.";
  // The 20 is plain text here, so a changed length limit means editing this sentence too.
  static constexpr const char* lengthLimit = "Character length can not exceed 20.";
  static constexpr const char* aiReject = "Opponent has rejected your request.";
  static constexpr const char* connectserver = "Connect to the server...";
  static constexpr const char* loading = "Loading...";
};
