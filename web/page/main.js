// The page's script, set up in this order: errors first, so that every later
// failure reaches the error panel; the picture's place; the panels' buttons;
// the ways to play (keyboard and mouse, the on-screen controls); the program's
// Module; last the loader, which fetches the program and its data. Each part
// is a module of its own with one concern.

import { focusGame, instantiateProgram, playAgain, setUpModule } from "./game.js";
import { setUpKeys } from "./keys.js";
import { setUpLayout } from "./layout.js";
import { loadProgram } from "./loader.js";
import { catchPageErrors, fail, setUpPanelButtons } from "./panels.js";
import { setUpTouchControls } from "./touch.js";

catchPageErrors();
setUpLayout(focusGame);
setUpPanelButtons(playAgain);
setUpKeys();
setUpTouchControls();
setUpModule();
loadProgram(instantiateProgram).catch((error) => fail(error.line || String(error)));
