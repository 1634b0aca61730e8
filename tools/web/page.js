// The page around the game: where its progress is kept, and what of the browser
// reaches it as a window's events elsewhere (sound after the first touch, the back
// gesture, the page hidden or shown). Runs before the program, inside its module.

// The progress file's folder: a file system in memory, kept in IndexedDB. More of
// the game's options may follow in the address, one "arg" each:
// index.html?arg=--trace&arg=/trace.jsonl (the trace stays in the page's memory).
Module['arguments'] = Module['arguments'] || ['--save-dir', '/save'];
if (typeof location != 'undefined') {
  new URLSearchParams(location.search).getAll('arg').forEach(function (a) { Module['arguments'].push(a); });
}

(function () {
  var storage = Module['zandooStorage'] = {
    kept: true,     // false once the browser refused its storage: progress lives in memory only
    loaded: false,  // the folder was filled from the browser's storage at start
    asked: 0,       // files replaced so far
    saved: 0,       // of those, how many a finished sync has stored
    syncing: false,
    again: false,   // a file was replaced while a sync was under way
  };
  var told = false;
  function refused(why) {
    storage.kept = false;
    if (told) return;
    told = true;
    console.warn('Zandoo: the browser refused to keep the game\'s progress (' + why + '); ' +
                 'this visit plays on, and its progress is lost when the page closes.');
  }
  function has_indexed_db() {
    try {
      return typeof indexedDB != 'undefined' && indexedDB !== null;
    } catch (e) {  // a sandboxed page may not even look
      return false;
    }
  }

  // Before the program starts: the folder, filled from the browser's storage.
  // The program waits for that (a run dependency), so it reads what was kept.
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    FS.mkdir('/save');
    if (!has_indexed_db()) {
      refused('no IndexedDB here');
      return;
    }
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('zandoo-storage');
    try {
      FS.syncfs(true, function (err) {
        if (err) refused(err && err.message || err);
        else storage.loaded = true;
        removeRunDependency('zandoo-storage');
      });
    } catch (e) {
      refused(e && e.message || e);
      removeRunDependency('zandoo-storage');
    }
  });

  // After each replaced file: the folder to IndexedDB, one sync at a time. IDBFS
  // stores each changed file whole, in one transaction, so a tab closed during a
  // sync leaves the file as the last finished sync stored it, or as this one does.
  function sync() {
    storage.syncing = true;
    var upto = storage.asked;
    try {
      FS.syncfs(false, function (err) {
        storage.syncing = false;
        if (err) refused(err && err.message || err);
        else storage.saved = upto;
        if (storage.again && storage.kept) {
          storage.again = false;
          sync();
        }
      });
    } catch (e) {
      storage.syncing = false;
      refused(e && e.message || e);
    }
  }
  Module['zandooPersist'] = function () {
    storage.asked++;
    if (!storage.kept) return;
    if (storage.syncing) storage.again = true;
    else sync();
  };

  // Times the page's test reads: the first frame, and the time spent in frames.
  // log: [when, how long] of the last passes.
  var times = Module['zandooTimes'] = { first_frame: 0, passes: 0, busy_ms: 0, log: [] };
  var pass_began = 0;
  Module['preMainLoop'] = function () { pass_began = performance.now(); };
  Module['postMainLoop'] = function () {
    var now = performance.now();
    if (!times.first_frame) times.first_frame = now;
    times.passes++;
    times.busy_ms += now - pass_began;
    times.log.push([pass_began, now - pass_began]);
    if (times.log.length > 4000) times.log.splice(0, 2000);
  };

  if (typeof window == 'undefined') return;

  // Browsers start sound only on a user's gesture, and a touch's start is not one:
  // its end is. The gesture goes on to the game as well; nothing here stops it.
  function resume_sound() {
    var sdl = Module['SDL2'];
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    window.addEventListener(name, resume_sound, { capture: true, passive: true });
  });

  // The back gesture (and the browser's back button) pops a history entry the
  // page keeps pushed; each pop is the back key. Browsers skip entries pushed
  // before any gesture, so the entry is pushed at the first one.
  var pushed = false;
  function keep_entry() {
    if (pushed) return;
    pushed = true;
    history.pushState({ zandoo: true }, '');
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (name) {
    window.addEventListener(name, keep_entry, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    pushed = false;  // pushed again at the next gesture
    if (Module['_zandoo_page_back'] && runtimeInitialized) Module['_zandoo_page_back']();
  });

  // The game ended as an app ends on the back key: the browser leaves the page,
  // past the entry the page pushed if it is still there.
  Module['zandooEnded'] = function () {
    if (history.length > 1) history.go(pushed ? -2 : -1);
  };

  // A hidden page (another tab, the phone locked) is a window that lost focus.
  document.addEventListener('visibilitychange', function () {
    if (Module['_zandoo_page_focus'] && runtimeInitialized) Module['_zandoo_page_focus'](document.hidden ? 0 : 1);
  });

  // No page zoom by pinching or double tapping, no menu on a long press.
  ['gesturestart', 'dblclick', 'contextmenu'].forEach(function (name) {
    document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
  });
})();
