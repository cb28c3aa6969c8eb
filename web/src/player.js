// The player of one program's page: starts the program (its module from
// <name>.js and .wasm), shows its screen on the canvas with crisp pixels at
// the largest whole scale that fits, its text screen on the console panel,
// queues the keys typed on the screen with the codes of the native window,
// plays the speaker through the page's audio after the first key or click,
// and shows the end with the files the run wrote to download and a way to
// run the program again.
(function () {
  'use strict';

  const program = document.body.dataset.program;
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const consolePanel = document.getElementById('console');
  const cursor = document.getElementById('cursor');
  const focusHint = document.getElementById('focus-hint');
  const endBox = document.getElementById('end');
  const endText = document.getElementById('end-text');
  const again = document.getElementById('again');
  const downloads = document.getElementById('downloads');
  const status = document.getElementById('status');
  const notes = document.getElementById('notes');

  const WIDTH = 640, HEIGHT = 480;
  // The text screen's size: 80 or 40 columns, 25 or 50 rows.
  let columns = 80, rows = 25;
  // The 16 colours of the text screen's attributes.
  const COLOURS = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500',
                   '#aaaaaa', '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff',
                   '#ffff55', '#ffffff'];
  const NORMAL_ATTRIBUTE = 0x07;  // light grey on black: the panel's own colours
  // Key code bytes travel above every code point (see platform/src/web/page.hpp).
  const KEY_BYTE = 0x110000;

  // Keys that give a key code (or 0 and a scan code) rather than a character.
  const NAMED_KEYS = {
    Enter: [13], Backspace: [8], Escape: [27], Tab: [9],
    ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
    Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81],
    Insert: [0, 82], Delete: [0, 83],
  };
  for (let n = 1; n <= 10; n++) NAMED_KEYS['F' + n] = [0, 58 + n];

  // The values one key press queues, or null when the program takes none.
  function keyValues(event) {
    if (event.metaKey) return null;
    const ctrl = event.ctrlKey && !event.altKey;  // Ctrl+Alt is AltGr on some layouts
    if (event.key === 'Tab' && event.shiftKey) return [KEY_BYTE, KEY_BYTE + 15];
    const named = NAMED_KEYS[event.key];
    if (named) return named.map((b) => KEY_BYTE + b);
    const chars = Array.from(event.key);
    if (chars.length !== 1) return null;  // Shift, Alt, Dead, ...
    if (ctrl) {
      const letter = chars[0].toLowerCase();
      if (letter >= 'a' && letter <= 'z') return [KEY_BYTE + letter.charCodeAt(0) - 96];
      return null;
    }
    if (event.altKey && !event.ctrlKey) return null;
    return [chars[0].codePointAt(0)];
  }

  let keys = [];
  let run = null;  // the page side of the running program
  let scale = 1;
  let firstPictureAt = null;
  let graphicsShown = false;

  // The largest whole scale at which the screen fits the window (at least 1).
  function fitScale() {
    const room = Math.min((window.innerWidth - 16) / WIDTH,
                          (window.innerHeight - screen.getBoundingClientRect().top - 72) / HEIGHT);
    scale = Math.max(1, Math.floor(room));
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    consolePanel.style.width = WIDTH * scale + 'px';
    consolePanel.style.height = HEIGHT * scale + 'px';
    // The columns and rows in the same box as the canvas.
    consolePanel.style.fontSize = (HEIGHT * scale) / rows / 1.2 + 'px';
    consolePanel.style.lineHeight = (HEIGHT * scale) / rows + 'px';
    consolePanel.style.letterSpacing = '0px';
    const charWidth = measureCharWidth();
    consolePanel.style.letterSpacing = (WIDTH * scale) / columns - charWidth + 'px';
    placeCursor();
  }

  function measureCharWidth() {
    const probe = document.createElement('span');
    probe.textContent = 'M'.repeat(columns);
    consolePanel.appendChild(probe);
    const width = probe.getBoundingClientRect().width / columns;
    consolePanel.removeChild(probe);
    return width;
  }

  let cursorColumn = 1, cursorRow = 1;
  function placeCursor() {
    const cellW = (WIDTH * scale) / columns, cellH = (HEIGHT * scale) / rows;
    cursor.style.left = (cursorColumn - 1) * cellW + 'px';
    cursor.style.top = (cursorRow - 1) * cellH + cellH * 0.8 + 'px';
    cursor.style.width = cellW + 'px';
    cursor.style.height = Math.max(2, cellH * 0.12) + 'px';
  }

  function firstPicture() {
    if (firstPictureAt === null) firstPictureAt = performance.now();
  }

  function showGraphics(graphics) {
    graphicsShown = graphics;
    canvas.hidden = !graphics;
    consolePanel.hidden = graphics;
    cursor.hidden = graphics || !run || run.ended;
  }

  let frame = null;  // an ImageData over the program's picture in its memory
  function present(heap, address, x, y, w, h) {
    if (!frame || frame.data.buffer !== heap.buffer || frame.address !== address) {
      frame = new ImageData(new Uint8ClampedArray(heap.buffer, address, WIDTH * HEIGHT * 4),
                            WIDTH, HEIGHT);
      frame.address = address;
    }
    context.putImageData(frame, 0, 0, x, y, w, h);
    firstPicture();
  }

  // The text screen: every cell of each row (a line a row) and each cell's
  // attribute as two hexadecimal digits (a line a row). A run of cells of one
  // attribute is a span in its colours (foreground, background, blink); the
  // blanks on black that end a row are left out, as they show nothing.
  function showConsole(text, attributes, screenColumns, screenRows, column, row) {
    if (screenColumns !== columns || screenRows !== rows) {
      columns = screenColumns;
      rows = screenRows;
      fitScale();
    }
    const cellLines = text.split('\n'), attributeLines = attributes.split('\n');
    const content = document.createDocumentFragment();
    let shown = false;
    for (let r = 0; r < rows; r++) {
      const cells = Array.from(cellLines[r] || '');
      const hex = attributeLines[r] || '';
      const attributeAt = (i) => parseInt(hex.substr(2 * i, 2), 16);
      let length = cells.length;
      while (length > 0 && cells[length - 1] === ' ' && (attributeAt(length - 1) & 0x70) === 0)
        length--;
      for (let i = 0, j; i < length; i = j) {
        const attribute = attributeAt(i);
        for (j = i + 1; j < length && attributeAt(j) === attribute;) j++;
        const piece = cells.slice(i, j).join('');
        if (piece.trim() !== '' || (attribute & 0x70) !== 0) shown = true;
        if (attribute === NORMAL_ATTRIBUTE) {
          content.append(piece);
          continue;
        }
        const span = document.createElement('span');
        span.style.color = COLOURS[attribute & 15];
        span.style.backgroundColor = COLOURS[(attribute >> 4) & 7];
        if (attribute & 0x80) span.className = 'blink';
        span.textContent = piece;
        content.append(span);
      }
      content.append('\n');
    }
    consolePanel.replaceChildren(content);
    cursorColumn = column;
    cursorRow = row;
    placeCursor();
    if (shown) firstPicture();
  }


  // The speaker through Web Audio: a square wave at the native output's quiet
  // level. Browsers play no sound before the person's first key or click, so
  // the audio starts then and the tones before it stay silent. Each change is
  // placed on the audio clock by its clock time, as the native output places
  // it in its stream: the first a little ahead of the audio clock, each later
  // one as far after it as the run's clock moved; one that would fall in the
  // past (the run fell behind) or far ahead (the run stood still) is placed
  // afresh.
  const TONE_GAIN = 4096 / 32768;
  const TONE_AHEAD_S = 0.05, TONE_FURTHEST_S = 0.2;
  let audio = null;  // { context, output }, made at the first key or click
  let speaker = null;  // the run's tone on the audio clock

  function startAudio() {
    if (!audio) {
      const context = new AudioContext();
      const output = context.createGain();
      output.gain.value = TONE_GAIN;
      output.connect(context.destination);
      audio = { context, output };
    }
    if (audio.context.state === 'suspended') audio.context.resume();
  }

  function newSpeaker() {
    return { hz: 0, oscillator: null, anchored: false, anchorAt: 0, anchorMs: 0, lastAt: 0,
             scheduled: [] };
  }

  function silence() {
    if (speaker && speaker.oscillator) speaker.oscillator.stop();
    speaker = newSpeaker();
  }

  function tone(hz, ms) {
    if (!audio || audio.context.state !== 'running' || hz === speaker.hz) return;
    const now = audio.context.currentTime;
    let at = speaker.anchored ? speaker.anchorAt + (ms - speaker.anchorMs) / 1000 : -1;
    if (at < now || at > now + TONE_FURTHEST_S) {
      at = Math.max(now + TONE_AHEAD_S, speaker.lastAt);
      speaker.anchored = true;
      speaker.anchorAt = at;
      speaker.anchorMs = ms;
    }
    speaker.lastAt = at;
    if (speaker.oscillator) speaker.oscillator.stop(at);
    speaker.oscillator = null;
    speaker.hz = hz;
    if (hz > 0) {
      const oscillator = new OscillatorNode(audio.context, { type: 'square', frequency: hz });
      oscillator.connect(audio.output);
      oscillator.start(at);
      speaker.oscillator = oscillator;
    }
    speaker.scheduled.push({ hz, clockMs: ms, at });
  }

  function nextKey() {
    return keys.length ? keys.shift() : -1;
  }

  function note(line) {
    notes.textContent += line + '\n';
    console.log(line);
  }

  // The output files the run wrote into its memory (VGA16_TRACE, ...), each
  // offered for download under its own name once the run has ended.
  function output(setting, name, bytes) {
    run.outputs.push({ setting, name, bytes, url: URL.createObjectURL(new Blob([bytes])) });
  }

  function showDownloads() {
    downloads.replaceChildren(...run.outputs.map(({ setting, name, bytes, url }) => {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.dataset.setting = setting;
      link.textContent = 'Download ' + name;
      item.append(link, ' (' + setting + ', ' + bytes.length + ' bytes' +
                  (setting === KEY_LOG ? ': the keys of this run, for vga16 replay ' + name : '') +
                  ')');
      return item;
    }));
    downloads.hidden = run.outputs.length === 0;
  }

  function ended(code, failure) {
    if (failure) silence();
    run.ended = true;
    run.exitCode = code;
    cursor.hidden = true;
    endText.textContent = failure ? program + ' stopped: ' + failure
                                  : program + ' has ended' + (code === 0 ? '.' : ' with exit code ' + code + '.');
    showDownloads();
    endBox.hidden = false;
    status.textContent = 'ended';
    again.focus();
  }

  // Browsers load no WebAssembly into a page opened from a file.
  function fileHint() {
    return location.protocol !== 'file:' ? ''
        : ' (a page opened from a file cannot load its program: serve the folder, ' +
          'e.g. python3 -m http.server, and open it at http://localhost:8000/)';
  }

  // The key log every run writes unless the address names one: NAME.keys,
  // which `vga16 replay` runs again natively.
  const KEY_LOG = 'VGA16_KEYLOG';

  function settings() {
    // VGA16_ settings may be given in the page's address: ?VGA16_TIME=10:00:00
    const lines = [];
    const given = new URLSearchParams(location.search);
    for (const [name, value] of given) {
      if (name.startsWith('VGA16_')) lines.push(name + '=' + value);
    }
    if (!given.has(KEY_LOG)) lines.push(KEY_LOG + '=' + program + '.keys');
    return lines.join('\n');
  }

  function start() {
    keys = [];
    frame = null;
    firstPictureAt = null;
    endBox.hidden = true;
    notes.textContent = '';
    consolePanel.textContent = '';
    columns = 80;
    rows = 25;
    fitScale();
    context.fillStyle = '#000';
    context.fillRect(0, 0, WIDTH, HEIGHT);
    showGraphics(false);
    silence();
    status.textContent = 'loading\u2026';
    const startedAt = performance.now();
    if (run) run.outputs.forEach((o) => URL.revokeObjectURL(o.url));
    run = { ended: false, exitCode: null, startedAt: startedAt, outputs: [] };
    const page = { showGraphics, present, showConsole, nextKey, ended, settings, tone, output };
    createVga16({
      vga16Page: page,
      thisProgram: program,  // the program's name, which its key log gives
      print: function () {},  // the console panel shows the program's output
      printErr: note,
      onAbort: function (what) {
        console.error(program + ' stopped: ' + what);
        if (!run.ended) ended(null, String(what) + fileHint());
      },
    }).then(function () {
      if (!run.ended) status.textContent = 'running';
    }, function (error) {
      status.textContent = 'could not start: ' + error + fileHint();
      console.error(error);
    });
    screen.focus();
  }

  screen.addEventListener('keydown', function (event) {
    if (!run || run.ended) return;
    const values = keyValues(event);
    if (values === null) return;
    event.preventDefault();  // no scrolling, no browser shortcuts for the program's keys
    keys.push(...values);
  });
  screen.addEventListener('mousedown', function (event) {
    event.preventDefault();
    screen.focus();
  });
  screen.addEventListener('focus', function () { focusHint.hidden = true; });
  screen.addEventListener('blur', function () { focusHint.hidden = !run || run.ended; });
  again.addEventListener('click', start);
  // The first key or click anywhere on the page lets it play sound.
  window.addEventListener('keydown', startAudio, true);
  window.addEventListener('mousedown', startAudio, true);
  window.addEventListener('resize', fitScale);

  // For tests and the curious: the state of the run.
  window.vga16Player = {
    get program() { return program; },
    get state() { return !run ? 'none' : run.ended ? 'ended' : 'running'; },
    get exitCode() { return run ? run.exitCode : null; },
    get graphicsShown() { return graphicsShown; },
    get firstPictureMs() { return run && firstPictureAt !== null ? firstPictureAt : null; },
    get scale() { return scale; },
    // The page's audio ('none' before the first key or click) and the tone
    // changes of this run scheduled on it: hertz (0: silence), the run's
    // clock time in ms and the audio clock's time in s.
    // The files the run wrote, by setting: their names and text.
    get outputs() {
      return run ? run.outputs.map(({ setting, name, bytes }) =>
        ({ setting, name, text: new TextDecoder().decode(bytes) })) : [];
    },
    get audioState() { return audio ? audio.context.state : 'none'; },
    get tones() { return speaker.scheduled.map((t) => ({ ...t })); },
    restart: start,
    // The key code bytes (or code points) a key press with these properties queues.
    keyValuesOf: (init) => {
      const values = keyValues(new KeyboardEvent('keydown', init));
      return values && values.map((v) => (v >= KEY_BYTE ? { byte: v - KEY_BYTE } : { char: v }));
    },
  };

  start();
})();
