/*
 * Creates the root, adds the dispatcher ahead of the networks and the cross-promotion, and returns
 * that root to the caller.
 */
#include "game/ads/ServiceRoot.h"

#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/PromoManager.h"
#include "game/ads/UnityAdManager.h"
#include "game/core/SDKManager.h"

SDKManager* StartServices() {
  SDKManager* root = SDKManager::Create();
  root->AddSingleton<AdController>();
  root->AddSingleton<AdmobManager>();
  root->AddSingleton<UnityAdManager>();
  root->AddSingleton<PromoManager>();
  return root;
}
