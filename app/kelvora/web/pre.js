// Runs before the game's main: the packed assets are preloaded at /share/kelvora.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => { ENV.KELVORA_ASSETS = '/share/kelvora'; });
