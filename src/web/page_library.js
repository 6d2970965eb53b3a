// The game's calls into the page, linked with --js-library: the canvas's box, notices, Web
// Audio and the copy of the data folder to IndexedDB. Each is declared extern "C" in the C++
// file that uses it.
mergeInto(LibraryManager.library, {
  // The canvas's box on the page, which getBoundingClientRect knows and html5.h does not.
  regolith_canvas_box: function (selector, box) {
    const rect = document.querySelector(UTF8ToString(selector)).getBoundingClientRect();
    HEAPF64[(box >> 3) + 0] = rect.left;
    HEAPF64[(box >> 3) + 1] = rect.top;
    HEAPF64[(box >> 3) + 2] = rect.width;
    HEAPF64[(box >> 3) + 3] = rect.height;
  },

  // The name of the rasteriser behind the browser's WebGL2 (the driver's, where the browser tells
  // it; "" where it does not), copied into `name` of `size` bytes. Asked of a canvas of its own,
  // let go at once: the game's canvas has to know before its context is made whether it wants
  // multisampling.
  regolith_webgl_renderer: function (name, size) {
    let renderer = '';
    try {
      const gl = document.createElement('canvas').getContext('webgl2');
      if (gl) {
        const info = gl.getExtension('WEBGL_debug_renderer_info');
        renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        const lose = gl.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (error) {
      console.warn('regolith: cannot tell the WebGL renderer: ' + error);
    }
    stringToUTF8(renderer, name, size);
  },

  // The player's system asks for less motion (a setting of the browser or the system).
  regolith_prefers_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches
        ? 1 : 0;
  },

  // A notice over the game for a few seconds (an unreadable store kept aside).
  regolith_show_notice: function (text) {
    const notice = document.getElementById('notice');
    console.warn(UTF8ToString(text));
    if (!notice) return;
    notice.textContent = UTF8ToString(text);
    notice.hidden = false;
    clearTimeout(notice.timer);
    notice.timer = setTimeout(() => { notice.hidden = true; }, 8000);
  },

  // Why the game cannot run, shown where the game would be.
  regolith_show_failure: function (text) {
    const failure = document.getElementById('failure');
    console.error(UTF8ToString(text));
    if (!failure) return;
    failure.textContent = UTF8ToString(text);
    failure.hidden = false;
  },

  regolith_audio_open: function () {
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return 0;
    const audio = {context: new AudioContextType(), buffers: {}, loops: {}, wanted: {}};
    // A source looping the cue's sound under a gain, kept until the loop is stopped.
    audio.startLoop = (cue, volume) => {
      const source = audio.context.createBufferSource();
      const gain = audio.context.createGain();
      source.buffer = audio.buffers[cue];
      source.loop = true;
      gain.gain.value = volume;
      source.connect(gain).connect(audio.context.destination);
      source.start();
      audio.loops[cue] = source;
    };
    // Browsers let a page make sound only from the player's own gesture.
    audio.resume = () => {
      if (audio.context.state !== 'running') audio.context.resume();
    };
    for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown'])
      document.addEventListener(type, audio.resume, true);
    Module.regolithAudio = audio;
    return 1;
  },

  regolith_audio_close: function () {
    const audio = Module.regolithAudio;
    if (!audio) return;
    for (const type of ['pointerup', 'touchend', 'mousedown', 'keydown'])
      document.removeEventListener(type, audio.resume, true);
    audio.context.close();
    Module.regolithAudio = null;
  },

  regolith_audio_load: function (name, bytes, size) {
    const audio = Module.regolithAudio;
    const cue = UTF8ToString(name);
    const copy = HEAPU8.slice(bytes, bytes + size).buffer;
    audio.context.decodeAudioData(copy).then(buffer => {
      audio.buffers[cue] = buffer;
      // A loop asked for while its sound was still being decoded starts now.
      if (audio.wanted[cue] !== undefined) audio.startLoop(cue, audio.wanted[cue]);
    }, () => console.warn('the sound ' + cue + ' cannot be decoded'));
  },

  // A cue before the first touch is not heard: the context is still suspended.
  regolith_audio_play: function (name, volume) {
    const audio = Module.regolithAudio;
    const buffer = audio.buffers[UTF8ToString(name)];
    if (!buffer || audio.context.state !== 'running') return;
    const source = audio.context.createBufferSource();
    const gain = audio.context.createGain();
    source.buffer = buffer;
    gain.gain.value = volume;
    source.connect(gain).connect(audio.context.destination);
    source.start();
  },

  // A loop started before the first touch begins with it.
  regolith_audio_loop: function (name, volume, playing) {
    const audio = Module.regolithAudio;
    const cue = UTF8ToString(name);
    if (!playing) {
      delete audio.wanted[cue];
      if (audio.loops[cue]) audio.loops[cue].stop();
      delete audio.loops[cue];
      return;
    }
    if (audio.wanted[cue] !== undefined) return;
    audio.wanted[cue] = volume;
    if (audio.buffers[cue]) audio.startLoop(cue, volume);
  },

  // Takes the progress's lock (one tab of the game saves; a second one is told and plays without
  // saving), mounts the data folder on IndexedDB and fills it from there, then calls the game
  // back. The lock is the browser's own, held until the tab closes, however it closes.
  regolith_storage_load: function (folder) {
    const path = UTF8ToString(folder);
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    // Copies made and failed, read by the page's tests.
    Module.regolithStorage =
        {running: false, again: false, copies: 0, failures: 0, heldElsewhere: false};
    const load = () => FS.syncfs(true, error => {
      if (error) console.warn('the browser keeps no saved progress here: ' + error);
      _regolith_web_data_loaded();
    });
    if (!navigator.locks) {
      load();  // a browser without the lock: as before, each tab saves
      return;
    }
    navigator.locks.request('regolith-progress', {ifAvailable: true}, lock => {
      Module.regolithStorage.heldElsewhere = lock === null;
      load();
      // Held for as long as the tab lives.
      return lock === null ? undefined : new Promise(() => {});
    });
  },

  regolith_storage_held_elsewhere: function () {
    return Module.regolithStorage && Module.regolithStorage.heldElsewhere ? 1 : 0;
  },

  // One IndexedDB transaction per copy; a copy asked for while one runs follows it.
  regolith_storage_persist: function () {
    const storage = Module.regolithStorage;
    if (storage.running) {
      storage.again = true;
      return;
    }
    const copy = () => {
      storage.running = true;
      storage.again = false;
      FS.syncfs(false, error => {
        storage.running = false;
        if (error) {
          storage.failures++;
          console.warn('progress could not be kept in the browser: ' + error);
        } else {
          storage.copies++;
        }
        if (storage.again) copy();
      });
    };
    copy();
  },
});
