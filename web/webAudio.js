// Emscripten's OpenAL opens an AudioContext for each OpenAL context and, as a
// browser may start it suspended, resumes it at the first key, click or touch
// on the page. Nothing closes it, not even alcCloseDevice, and the listeners
// for the keys, clicks and touches that never came stay on the page. The page
// starts the program again on the same page (Play again), so each end of the
// program would leave a running AudioContext behind. Here the program keeps
// every AudioContext it opens, with its listeners, and releases them at its end.
mergeInto(LibraryManager.library, {
  $webAudioOpened: [],

  // Emscripten's own, but for the listeners kept.
  $autoResumeAudioContext__deps: ['$webAudioOpened'],
  $autoResumeAudioContext: function(context, elements) {
    var opened = { context: context, listeners: [] };
    webAudioOpened.push(opened);
    if (!elements) elements = [document, document.getElementById('canvas')];
    ['keydown', 'mousedown', 'touchstart'].forEach(function(type) {
      elements.forEach(function(element) {
        if (!element) return;
        var resume = function() {
          if (context.state === 'suspended') context.resume();
        };
        element.addEventListener(type, resume, { once: true });
        opened.listeners.push({ element: element, type: type, resume: resume });
      });
    });
  },

  releaseWebAudio__deps: ['$webAudioOpened'],
  releaseWebAudio: function() {
    webAudioOpened.forEach(function(opened) {
      opened.listeners.forEach(function(listener) {
        listener.element.removeEventListener(listener.type, listener.resume);
      });
      if (opened.context.state !== 'closed') opened.context.close();
    });
    webAudioOpened.length = 0;
  },
});
