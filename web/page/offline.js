// Keeps the site for offline play and for a phone's home screen through the
// service worker (service-worker.js), registered once the program and its
// data are in, so that its copying of the site's files never slows the first
// load. A worker already in charge is asked to keep the site as the server
// now has it: after a visit that brought a new upload, the next one without
// network plays the new version. Where the browser gives no service worker
// (a private window, a plain http address other than localhost, a browser
// that refuses them) the page plays on as it is, and the console says why.

const workerScript = "service-worker.js";

function notKept(why) {
  console.warn(`The site is not kept for offline play: ${why}`);
}

export function keepForOffline() {
  if (!("serviceWorker" in navigator)) {
    notKept(window.isSecureContext ? "this browser has no service workers."
      : "it needs an https address (or localhost).");
    return;
  }
  navigator.serviceWorker.register(workerScript).then((registration) => {
    // A worker that has just been installed kept the site as it did so.
    if (registration && registration.active) registration.active.postMessage("keep the site");
  }, (error) => notKept(error.message));
}
