// The functions a web program imports from its page (platform/src/web/page.hpp):
// each hands over to the player of web/src/player.js, given to the program
// as its module's vga16Page.
mergeInto(LibraryManager.library, {
  vga16_page_show_graphics: function (graphics) {
    Module['vga16Page'].showGraphics(graphics !== 0);
  },
  vga16_page_present: function (rgba, x, y, w, h) {
    Module['vga16Page'].present(HEAPU8, rgba, x, y, w, h);
  },
  vga16_page_show_console: function (text, attributes, columns, rows, cursorX, cursorY) {
    Module['vga16Page'].showConsole(UTF8ToString(text), UTF8ToString(attributes), columns, rows,
                                    cursorX, cursorY);
  },
  vga16_page_next_key: function () {
    return Module['vga16Page'].nextKey();
  },
  vga16_page_ended: function (exitCode) {
    Module['vga16Page'].ended(exitCode);
  },
  vga16_page_settings: function (buf, size) {
    var text = Module['vga16Page'].settings();
    if (size > 0) stringToUTF8(text, buf, size);
    return lengthBytesUTF8(text) + 1;
  },
  vga16_page_output: function (setting, name, bytes, size) {
    Module['vga16Page'].output(UTF8ToString(setting), UTF8ToString(name),
                               HEAPU8.slice(bytes, bytes + size));
  },
  vga16_page_tone: function (hz, tMs) {
    Module['vga16Page'].tone(hz, tMs);
  },
});

// The host a page's program runs on: no files. Drive C is built into the
// program and its outputs are kept in its memory (platform/src/web/), so the
// C library's calls on the host find nothing there: every path is missing,
// and the only descriptors are the standard ones, terminals as a console's
// are, where nothing is ever typed (the keys come from the page) and what is
// written goes to the page's print functions. Each answer is what the host
// call gives on such a system; web/tests/imports.test.mjs checks that every
// host call a program makes is answered here.
mergeInto(LibraryManager.library, {
  $vga16Terminal: function (fd) {
    return fd >= 0 && fd <= 2;
  },
  __syscall_open__deps: [],
  __syscall_open: function (path, flags, varargs) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_stat64__deps: [],
  __syscall_stat64: function (path, buf) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_lstat64__deps: [],
  __syscall_lstat64: function (path, buf) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_fstatat64__deps: [],
  __syscall_fstatat64: function (dirfd, path, buf, flags) {
    return -{{{ cDefine('ENOENT') }}};
  },
  // A terminal is a character device; nothing else is open.
  __syscall_fstat64__deps: ['$vga16Terminal'],
  __syscall_fstat64: function (fd, buf) {
    if (!vga16Terminal(fd)) return -{{{ cDefine('EBADF') }}};
    HEAPU8.fill(0, buf, buf + {{{ C_STRUCTS.stat.__size__ }}});
    {{{ makeSetValue('buf', C_STRUCTS.stat.st_mode, cDefine('S_IFCHR') + ' | 438', 'i32') }}};
    return 0;
  },
  __syscall_faccessat__deps: [],
  __syscall_faccessat: function (dirfd, path, amode, flags) {
    return -{{{ cDefine('ENOENT') }}};
  },
  __syscall_readlink__deps: [],
  __syscall_readlink: function (path, buf, size) {
    return -{{{ cDefine('ENOENT') }}};
  },
  // The working directory is the root.
  __syscall_getcwd__deps: [],
  __syscall_getcwd: function (buf, size) {
    if (size === 0) return -{{{ cDefine('EINVAL') }}};
    if (size < 2) return -{{{ cDefine('ERANGE') }}};
    stringToUTF8('/', buf, size);
    return buf;
  },
  __syscall_pipe__deps: [],
  __syscall_pipe: function (fds) {
    return -{{{ cDefine('ENFILE') }}};
  },
  __syscall_dup3__deps: [],
  __syscall_dup3: function (fd, suggest, flags) {
    return -{{{ cDefine('EBADF') }}};
  },
  __syscall_fcntl64__deps: ['$vga16Terminal'],
  __syscall_fcntl64: function (fd, cmd, varargs) {
    return vga16Terminal(fd) ? 0 : -{{{ cDefine('EBADF') }}};
  },
  // A terminal's settings are read and set as nothing.
  __syscall_ioctl__deps: ['$vga16Terminal'],
  __syscall_ioctl: function (fd, op, varargs) {
    if (!vga16Terminal(fd)) return -{{{ cDefine('EBADF') }}};
    switch (op) {
      case {{{ cDefine('TCGETA') }}}: case {{{ cDefine('TCGETS') }}}:
      case {{{ cDefine('TCSETA') }}}: case {{{ cDefine('TCSETAW') }}}:
      case {{{ cDefine('TCSETAF') }}}: case {{{ cDefine('TCSETS') }}}:
      case {{{ cDefine('TCSETSW') }}}: case {{{ cDefine('TCSETSF') }}}:
      case {{{ cDefine('TIOCGWINSZ') }}}:
        return 0;
    }
    return -{{{ cDefine('EINVAL') }}};
  },
  // A terminal is always ready: to read nothing, or to write.
  __syscall_poll__deps: ['$vga16Terminal'],
  __syscall_poll: function (fds, nfds, timeout) {
    var ready = 0;
    for (var i = 0; i < nfds; i++) {
      var pollfd = fds + {{{ C_STRUCTS.pollfd.__size__ }}} * i;
      var fd = {{{ makeGetValue('pollfd', C_STRUCTS.pollfd.fd, 'i32') }}};
      var events = {{{ makeGetValue('pollfd', C_STRUCTS.pollfd.events, 'i16') }}};
      var mask = vga16Terminal(fd) ? {{{ cDefine('POLLIN') }}} | {{{ cDefine('POLLOUT') }}}
                                   : {{{ cDefine('POLLNVAL') }}};
      mask &= events | {{{ cDefine('POLLERR') }}} | {{{ cDefine('POLLHUP') }}};
      if (mask) ready++;
      {{{ makeSetValue('pollfd', C_STRUCTS.pollfd.revents, 'mask', 'i16') }}};
    }
    return ready;
  },
  fd_fdstat_get__deps: ['$vga16Terminal'],
  fd_fdstat_get: function (fd, pbuf) {
    if (!vga16Terminal(fd)) return {{{ cDefine('EBADF') }}};
    {{{ makeSetValue('pbuf', C_STRUCTS.__wasi_fdstat_t.fs_filetype, cDefine('__WASI_FILETYPE_CHARACTER_DEVICE'), 'i8') }}};
    return 0;
  },
  // The terminal's reader gives nothing: a read of no bytes.
  fd_read__deps: ['$vga16Terminal'],
  fd_read: function (fd, iov, iovcnt, pnum) {
    if (!vga16Terminal(fd)) return {{{ cDefine('EBADF') }}};
    {{{ makeSetValue('pnum', 0, '0', 'i32') }}};
    return 0;
  },
  fd_seek__deps: ['$vga16Terminal'],
  fd_seek: function (fd, offset_low, offset_high, whence, newOffset) {
    return vga16Terminal(fd) ? {{{ cDefine('ESPIPE') }}} : {{{ cDefine('EBADF') }}};
  },
  fd_close__deps: ['$vga16Terminal'],
  fd_close: function (fd) {
    return vga16Terminal(fd) ? 0 : {{{ cDefine('EBADF') }}};
  },
});
