// Runs inside the program's script before it starts (linked in with --pre-js): the page's
// side of the game's platform layer.
//
// - The runner's flags come from the page's address: ?autoplay&level=1&seed=1 runs
//   `runner --autoplay --level 1 --seed 1`. Only the flags that make sense in a page are taken.
// - The data folder (/persistent) lives in the browser's IndexedDB: it is read in before main
//   runs, and written out after every durable write the game makes (Module.runnerSyncStorage,
//   called from the C++ side), each copy one IndexedDB transaction. Writes asked for while one
//   runs are joined into one more, so they reach the storage in order. Module.runnerStorage
//   tells the page (and the browser test) when everything written has been stored.
// - Sound: browsers keep audio silent until the first touch, click or key; that resumes it.
// - The page being hidden or left (visibilitychange, pagehide), or the phone held upright
//   (the page then shows only the hint to turn it), is the app going to the background: the
//   game pauses and saves at once.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var DATA = '/persistent';
  var FLAGS = {autoplay: 0, level: 1, seed: 1, scene: 1, frames: 1, seconds: 1, stats: 0,
               'random-input': 0, progress: 0};

  function argumentsFromAddress() {
    var args = ['--data-dir', DATA, '--assets', '/assets'];
    var query = (typeof location !== 'undefined' && location.search) || '';
    new URLSearchParams(query).forEach(function (value, name) {
      if (!(name in FLAGS)) {
        console.warn('runner: ignoring the page parameter "' + name + '"');
        return;
      }
      args.push('--' + name);
      if (FLAGS[name]) args.push(value);
    });
    return args;
  }
  Module.arguments = argumentsFromAddress();

  var storage = Module.runnerStorage = {ready: false, running: false, again: false,
                                        stored: 0, failed: 0};
  storage.idle = function () { return storage.ready && !storage.running && !storage.again; };

  // A copy starts once the code that wrote has returned (the rest of the frame's writes join
  // it); IndexedDB then stores the copy in one transaction, all or nothing. A write made while a
  // copy runs asks for one more after it: a copy that fails because a file it listed was renamed
  // meanwhile (the save's temporary, committed) is simply followed by that one.
  function copyOut() {
    storage.running = true;
    storage.again = false;
    FS.syncfs(false, function (err) {
      storage.running = false;
      if (err && !storage.again) {
        storage.failed++;
        console.error('runner: cannot keep the progress in the browser\'s storage: ' + err);
      } else if (!err) {
        storage.stored++;
      }
      if (storage.again) copyOut();
    });
  }
  Module.runnerSyncStorage = function () {
    if (!storage.ready) return;
    if (storage.running || storage.again) {
      storage.again = true;
      return;
    }
    storage.again = true;
    Promise.resolve().then(function () {
      if (!storage.running) copyOut();
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('runner-storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('runner: cannot read the progress from the browser\'s storage: ' + err);
      storage.ready = true;
      removeRunDependency('runner-storage');
    });
  });

  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    var done = sdl && sdl.audioContext && sdl.audioContext.state === 'running';
    if (done) {
      ['touchend', 'pointerup', 'keydown', 'mousedown'].forEach(function (type) {
        document.removeEventListener(type, resumeAudio, true);
      });
    }
  }
  if (typeof document !== 'undefined') {
    ['touchend', 'pointerup', 'keydown', 'mousedown'].forEach(function (type) {
      document.addEventListener(type, resumeAudio, true);
    });
  }

  var away = false;
  function setAway(now) {
    if (now === away || !Module.calledRun || !Module._runner_page_away) return;
    away = now;
    Module._runner_page_away(now ? 1 : 0);
  }
  // Whether the game was last told it is away (the browser test waits on it).
  Module.runnerAway = function () { return away; };
  if (typeof window !== 'undefined') {
    // A phone held upright shows only the turn-your-phone hint over the game (index.html's
    // query): the player cannot see the level, so that is away as well.
    var upright = window.matchMedia &&
        window.matchMedia('(orientation: portrait) and (pointer: coarse)');
    var left = false;
    var awayNow = function () {
      return left || document.visibilityState === 'hidden' || !!(upright && upright.matches);
    };
    document.addEventListener('visibilitychange', function () { setAway(awayNow()); });
    window.addEventListener('pagehide', function () { left = true; setAway(true); });
    window.addEventListener('pageshow', function () { left = false; setAway(awayNow()); });
    if (upright) {
      var turned = function () { setAway(awayNow()); };
      if (upright.addEventListener) upright.addEventListener('change', turned);
      else if (upright.addListener) upright.addListener(turned);
    }
  }
})();
