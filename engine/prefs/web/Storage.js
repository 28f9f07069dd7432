// The stored settings in the browser: the data home (where DataDir puts the game's folder) lives
// in IndexedDB. It is read back before the game starts, and each commit is copied out
// (Module.kelvoraPersist, one copy at a time; commits during a copy make one more).
// One tab at a time, as one game per data folder on the desktop: each tab would copy its own
// progress over the other's. A second tab waits with a notice (Module.onAlreadyOpen) and starts
// once the first one is closed.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const home = '/home/web_user/.local/share';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('kelvora-storage');
  const load = () => FS.syncfs(true, (error) => {
    if (error) console.error('storage: cannot read the saved data: ' + error);
    removeRunDependency('kelvora-storage');
  });
  if (!navigator.locks) {
    load();
    return;
  }
  navigator.locks.request('kelvora-data', { ifAvailable: true }, (lock) => {
    if (lock) {
      load();
      return new Promise(() => {});  // held while the page lives
    }
    console.warn('storage: the game is already open in another tab');
    if (Module.onAlreadyOpen) Module.onAlreadyOpen();
    return navigator.locks.request('kelvora-data', () => {
      if (Module.onAlreadyOpen) Module.onAlreadyOpen(false);
      load();
      return new Promise(() => {});
    });
  });
});

Module.kelvoraPersist = (() => {
  let busy = false, again = false;
  const persist = () => {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, (error) => {
      busy = false;
      if (error) console.error('storage: cannot save: ' + error);
      if (again) {
        again = false;
        persist();
      }
    });
  };
  return persist;
})();
