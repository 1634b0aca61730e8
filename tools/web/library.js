// What the program calls in the page's own code. SDL's sound, in code of its own
// that the linker cannot see into, resumes the browser's sound and calls back
// through two of the runtime's functions: they are kept by being named here.
mergeInto(LibraryManager.library, {
  zandoo_page_attached__deps: ['$autoResumeAudioContext', '$dynCall'],
  zandoo_page_attached: function () {
    Module['zandooAttached'] = true;
  },
  // The game has ended (the back key on the bare title): the page goes back too.
  zandoo_page_ended: function () {
    if (Module['zandooEnded']) Module['zandooEnded']();
  },
});
