// The page's script, set up in this order: errors first, so that every later
// failure reaches the error panel; the picture's place; the panels' buttons;
// the ways to play (keyboard and mouse, the on-screen controls); the program's
// Module; last the loader, which fetches the program and its data (showing
// on the cover how far it has come), and once they are in, the service
// worker, which keeps the site for offline play. Each part is a module of its
// own with one concern.

import { focusGame, instantiateProgram, playAgain, setUpModule } from "./game.js";
import { setUpKeys } from "./keys.js";
import { setUpLayout } from "./layout.js";
import { loadProgram } from "./loader.js";
import { keepForOffline } from "./offline.js";
import { catchPageErrors, fail, setUpPanelButtons, showLoading } from "./panels.js";
import { setUpTouchControls } from "./touch.js";

catchPageErrors();
setUpLayout(focusGame);
setUpPanelButtons(playAgain);
setUpKeys();
setUpTouchControls();
setUpModule();
loadProgram(instantiateProgram, showLoading).then(keepForOffline,
  (error) => fail(error.line || String(error)));
