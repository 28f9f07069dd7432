// The stored settings in the browser: the data home (where DataDir puts the game's folder) lives
// in IndexedDB. It is read back before the game starts, and each commit is copied out
// (Module.kelvoraPersist, one copy at a time; commits during a copy make one more).
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const home = '/home/web_user/.local/share';
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);
  addRunDependency('kelvora-storage');
  FS.syncfs(true, (error) => {
    if (error) console.error('storage: cannot read the saved data: ' + error);
    removeRunDependency('kelvora-storage');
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
