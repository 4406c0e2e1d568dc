// Runs inside the program's script, before main. The save folder is the browser's IndexedDB store,
// copied into memory before the game starts and copied back after every flush of the save store.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('cribsheet-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('save folder: the browser store could not be read: ' + err);
    removeRunDependency('cribsheet-save');
  });
});

// One copy at a time; asked again during a copy, one more copy follows it, so the last flush is
// always written. cribsheetSaves counts finished copies (the page test waits on it).
(function () {
  var busy = false;
  var again = false;
  Module.cribsheetSaves = 0;
  Module.cribsheetPersist = function () {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('save folder: the browser store could not be written: ' + err);
      else Module.cribsheetSaves++;
      if (again) {
        again = false;
        Module.cribsheetPersist();
      }
    });
  };
})();
