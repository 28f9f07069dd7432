/*
 * Refreshes a promotion row: the tile reloads first, then the texts follow its current app, or
 * stay unchanged if it has none.
 */
#include "game/ads/AdItem.h"

void AdItem::Reload() {
  AppIcon* tile = icon.get();
  if (!tile) return;
  tile->Reload();
  const AppData* app = tile->curApp();
  if (!app) return;
  if (engine::ui::Text* t = nameText.get()) t->SetText(app->name);
  if (engine::ui::Text* t = infoText.get()) t->SetText(app->description);
}
