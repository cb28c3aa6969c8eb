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
