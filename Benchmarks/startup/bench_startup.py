#!/usr/bin/python3.11
"""Start-up benchmark: build/bin/Tarnel from process start to its idle main
window with all modules loaded (--exit-after-startup, settings of a fresh
install), against a plain program that opens a QMainWindow with one VTK
render widget, both in this run. Both windows open at the same size: the
application's on a fresh install (nine tenths of the screen's available
area, centred), which the plain window takes too, since the software
renderer's work grows with the pixels drawn. Two cases:

- empty: the window with an empty scene, against the plain window;
- volume: a NIfTI head (ITK's examples) named on the command line, loaded and
  shown in the slice views, against the plain window reading the same file
  with VTK's NIfTI reader and showing its middle axial slice.

The two programs of a case run in turn, RUNS times over, so that a change in
the machine's load falls on both alike; each measure (wall time, processor
time, peak memory) is taken at its best over the runs (the steady state on a
loaded machine). One ratio per measure and case (ours / plain); the last line
is the time ratio of the empty case.

Run from the top of the source tree after a build with
-DTARNEL_BUILD_BENCHMARKS=ON, with a display (for instance under
xvfb-run -a -s "-screen 0 1600x1000x24"); the first argument is the build
folder (default build).

Measured on the shared 15-core build machine under load (load average 15 to
20; software OpenGL), best of 7 runs in turn, empty window, time ratio:
- 5.58 (2.38 s against 0.43 s) with every image format of the toolkit loaded
  with the program;
- 5.13 (2.19 s against 0.43 s) with the formats loaded on first use and the
  module libraries' Python classes added once per folder;
- 6.42 (2.49 s against 0.39 s) with the same, once the Sequences, Crop
  Volume, Reformat, Scene Views and Extensions Manager modules were added
  (6.57 with the formats loaded with the program); with a volume shown 6.04,
  memory 2.6 in both cases.
- 6.98 (2.53 s against 0.36 s; processor time 5.71), best of 5 runs at a load
  average of 15, with the CA certificates read before the first network
  request instead of at start (0.13 to 0.28 s of the start before, 0.03 s
  left for the SSL check) and the Python modules of the module libraries' Qt
  classes imported when a class is first asked for (about 0.25 s of
  processor time at start before; run by run, the processor time of the
  start fell by about 0.2 s); with a volume shown 5.41, memory 2.6.
- 4.86 (1.99 s against 0.41 s), best of 5 runs at a load average of 17 to
  21, with the markups widget prototypes made when a view first needs them
  (the markups logic and the custom markups example's logic made seven each
  at start, about 0.1 s) and no drawing of the views while the first layout
  is laid out (eleven renders of the four views at start before, five
  after); with a volume shown 4.64, memory 2.3.
- 4.97 (2.58 s against 0.52 s; processor time 4.45), best of 7 runs at a
  load average of 17 to 21, with the Qt classes of the application's own
  libraries reaching Python when first asked for (36 to 43 ms of the start
  before, 1 ms after); with a volume shown 6.22 in that run (5.42 to 6.22
  over the runs of the day), memory 2.3.
- 4.82 against 5.57 before (1.42 s against 1.65 s; processor time 4.64
  against 5.17; peak memory 352 MiB against 400 MiB), best of 7 runs of each
  in turn at a load average of 10, with the wrapped VTK classes of the
  application's libraries and of the module libraries imported when a
  class is first asked for or the first VTK object reaches Python (none of
  the start-up's Python code needs one), PyQt5 imported only for a Qt class
  of Qt's own, and the segment editor effects and the DICOM plug-ins
  importing Qt's and VTK's modules where they use them: the imports of the
  start took 119 ms instead of 291 ms (PYTHONPROFILEIMPORTTIME, best of 3).
- 4.57 against 5.48 (1.48 s against 0.32 s; processor time 1.60 s against
  1.88 s), best of 7 in turn at a load average of 7 to 8, with each view's
  picture copied into its widget at one to one instead of through the
  filtering blit VTK's Qt adapter asks for (the software renderer compiled
  a drawing shader for it in each view's context: 50 ms per view at the
  first paint, 0.1 ms after); screenshots of the views byte for byte the
  same. Then, with the orientation markers, the render views' axes and
  the displayable managers' registration check made only when needed
  (about 55 ms of processor time for the four views) and the settings
  panels sharing one settings object (22 rewrites of the settings files
  at start and 44 disk syncs before, 10 and 20 after): 4.07 to 4.37
  (1.59 to 1.62 s against 0.37 to 0.39 s) at a load average of 8 to 12,
  with the Python start-up changes of the same day.
- 4.28 against 4.35 before (1.243 s against 1.262 s; peak memory 343 MiB
  against 349 MiB), best of 7 runs of each in turn at a load average of 13
  to 18, with PyQt5's modules imported one by one as a Qt class needs them
  (the DICOM module's settings need its core module only) and the main
  window reached from the layout manager as the bridge's object (the DICOM
  module shows its Load DICOM action with no PyQt5): the imports of the
  start took 65 ms instead of 88 ms.
- with the Python console importing the traceback module when an input
  first fails and the DICOM module importing the logging module when it
  first logs (neither is needed by the start): the imports of the start
  took 56 ms instead of 71 ms and 69 ms instead of 89 ms in two runs (best
  of 3 each), a saving too small to show in the time ratio at a load
  average of 8 to 14 (3.86 against 4.12, best of 7 in turn, with the best
  plain window at 0.37 s).
- 3.71 and 4.01 against 3.78 and 3.95 before (1.151 and 1.158 s against
  1.172 and 1.140 s), two series of 9 runs of each in turn at a load
  average of 11 to 12, with every library, module plug-in and Python module
  of the tree linked with -Bsymbolic-functions and built with its inline
  functions hidden (CMake/TarnelLinking.cmake): the dynamic linker's symbol
  lookups at start 124,900 instead of 146,600 and 183,600 instead of 194,200
  answered from its cache (LD_DEBUG=statistics), its share of the start's
  samples 20 to 24 % instead of 25 to 26 % (perf, three runs of each); a
  saving within the noise of the time ratio at that load.
- 3.10 (1.055 s against 0.340 s; processor 2.85, memory 1.73), best of 7
  in turn at a load average of 15, with Qt WebEngine no longer linked by
  the program: the web widgets are a library of their own
  (qTarnelBaseQTGUIWebEngine, qKSDLWebEngineWidgets) loaded when a web page
  is first shown. Against the same build with that library preloaded (as
  the program linked it before), best of 9 and 15 runs in turn at a load
  average of 8 to 11: 1.315 against 1.435 s and 1.636 against 1.762 s,
  processor time 1.456 against 1.613 s and 1.731 against 1.883 s, peak
  memory 311 against 332 MiB; at a load average of 16 the wall times were
  level (1.415 against 1.380 s) and the processor time 1.206 against
  1.309 s. Objects loaded before main() 173 instead of 214 (374 instead of
  404 by the end of the start); the dynamic linker's symbol lookups at
  start 54,600 instead of 69,100, relative relocations 263,200 instead of
  696,600, its start 26.9 M instead of 40.6 M cycles (median of 5).
- 2.61 (0.853 s against 0.327 s; processor 2.30, memory 1.60), best of 9
  in turn at a load average of 1, at the end of the day's start-up work
  (3.81, 1.173 s against 0.307 s, at the same load in the morning): the DICOM
  module's export widgets and database on first use, the modules lists' and
  menus' icons and help, the application's PNG icons read when first drawn,
  the Units settings rows, the slice and 3D view controllers' pop-ups made
  when first needed, the views laid out once, no slice image drawn without a
  volume, the web engine on first use. With a volume shown 3.18 (1.091 s
  against 0.343 s; processor 2.85, memory 1.75): the first file read loads
  every image and transform format of the image toolkit (about 0.15 s of
  loading and relocating some forty libraries).
- 2.30 (0.860 s against 0.375 s; processor 2.01, memory 1.53), best of 9
  in turn at a load average of 1 (2.26 to 2.37 over the runs of the hour),
  with the SSL library loaded by the first network request (its functions
  were looked up by name over every loaded object, about 20 ms), no regular
  expressions imported at start, the views' frame buffers without alpha
  (no shader compiled for the adapter's masked clear), the views' empty
  texts and hidden scalar bars made on first use, Crop Volume's resampling
  opened at its first use (about 8,500 symbol relocations at every start),
  the modules' set-up trimmed (49.5 ms to 42.3 ms) and no painting while
  quitting (exit 78 ms to 71 ms). With a volume shown 2.54 (processor 2.31,
  memory 1.70; 2.54 to 2.96 over the runs): the first file read loads the
  toolkit's formats, and with MINC and HDF5 their netCDF, curl, GnuTLS and
  OpenLDAP libraries, about 0.12 s.
- volume shown: 1.99 to 2.57 (best of 9 in turn, load average 1 to 6, four
  runs; 0.87 to 1.05 s against 0.36 to 0.44 s; processor 1.88 to 2.46,
  memory 1.70 to 1.57, 306 to 282 MiB) with NRRD, NIfTI and MetaImage files
  read without the toolkit's other formats (the NIfTI head no longer loads
  MINC, HDF5, netCDF, curl, GnuTLS and OpenLDAP: 347 objects at the end of
  the start); the empty window 2.07 to 2.61 over the same runs (0.74 to 0.92
  s against 0.35 to 0.39 s): the machine's speed drifted by a fifth within
  the hour, the plain window's less than ours.
- empty window 2.14, volume shown 2.18 (best of 9 in turn, load average 4;
  0.852 s against 0.399 s, processor 1.81, memory 1.53) with the program
  naming first the 30 libraries the process binds the most symbols to and
  that most of its libraries depend on (the C and C++ run-times, the core
  libraries of VTK, Qt, the image toolkit, DCMTK and the tree): instructions
  of the dynamic linker counted by callgrind, start before main 229 M to
  160 M, symbol lookups 395 M to 322 M, dependency walks 314 M to 220 M;
  samples of the main thread over six runs of each in turn, dynamic linker
  3,356 to 3,023, all 11,515 to 11,265; against the same build linked
  without that order, 20 runs of each in turn: wall time 1.051 to 1.027 s
  (median), processor time 1.149 to 1.130 s. What is left of the dynamic
  linker's lookups is in good part the software renderer's own: the driver
  and its LLVM library, opened into the global scope at the first OpenGL
  context, bind some 9,100 symbols to themselves, each searched for through
  the 190 objects loaded before them (1.7 M of the 5.6 M objects searched
  at start, LD_DEBUG=bindings,scopes). Loading the program's libraries from
  a small launcher outside the global scope spares those (application object
  428 M to 337 M instructions) but costs more in every other library's
  lookups (the whole start 2.00 G to 2.05 G instructions).
- empty window 2.18 to 2.77, volume shown 2.12 to 2.73 over four runs of
  best of 9 in turn at a load average of 0.5 to 2 (ours 0.82 to 0.94 s,
  the plain window 0.30 to 0.42 s; processor time ratio of the empty
  window 1.90 to 2.30), with the welcome panel's text browsers laid out
  once per width and finding their images (heights by width kept until
  the text or the font changes; each layout pass had laid out a copy of
  the document and tried the chat icon's name as a file with every image
  suffix, 660 failed opens at start): their layout 59 to 35 samples of the
  main thread. The main thread is on the processor for all but 4 ms of the
  start; the plain window's own renderer threads take a tenth of a second
  of processor time beside it, drawing the filtered copy of its one view.
  Measured and left: opening all module plug-ins through one library that
  depends on them all, before registration (each plug-in opened by itself
  afterwards still gets its own walk of its dependency tree, the first
  open having loaded it only as a dependency: callgrind, 2.000 G to
  2.043 G instructions in all); the corner annotations' font fitting
  (VTK grows the font a point at a time from its last size until the texts
  reach the slice view's line height limit, 0.07 of the view's height,
  rendering every text at each size, then scales it down to the maximum
  of 14: 10 ms for a 400 by 330 view's first texts, 24 to 41 ms for views
  660 to 1000 pixels high; 120 samples of the main thread with a volume
  shown, much of it the font's first glyphs), which is VTK's size rule.
- empty window 1.86 to 2.04, volume shown 1.93 to 2.04 (four runs of best
  of 9 in turn at a load average of 0.1 to 0.5; ours 0.86 to 1.01 s, the
  plain window 0.44 to 0.54 s; processor time ratio 1.29 to 1.39 and 1.41 to
  1.52, memory 1.14 and 1.18) with the plain window opened at the
  application's first-start size, 1440 by 900 on this 1600 by 1000 screen.
  It had kept the 835 by 570 of the application's first window when the
  benchmark was written; the application's window has since opened at nine
  tenths of the screen (its four views 493 by 370 each), so the plain
  window drew a third of the pixels: 0.400 s at 835 by 570, 0.449 s at 1040
  by 800 (its one view about the area of the application's four), 0.513 s
  at 1440 by 900 (best of 9 in turn, software renderer, a fresh home each
  run).
  The same day at 835 by 570: 2.20 empty, 2.34 with a volume.
- empty window 1.73 to 2.11, volume shown 1.84 to 2.07 (five runs of best of
  9 in turn at a load average under 1; ours 0.600 to 0.656 s empty and
  0.621 to 0.740 s with a volume, the plain window 0.286 to 0.376 s) with
  the slice views' corner annotations fitting their font from the size
  they last fitted (vtkQuickFitCornerAnnotation): the font fitting of the
  three slice views' first drawing, with a volume's name and the
  orientation letters, took 20.6, 14.0 and 15.3 ms, and takes 3.2, 3.1 and
  3.1 ms (7.6, 1.2 and 0.7 ms against 1.6, 0.2 and 0.3 ms in the empty
  window); the views draw the same pixels. Before it, the same day: empty
  1.97 and 2.06, volume 2.24 and 2.48 (ours 0.674 to 0.688 s and 0.737 to
  0.791 s).
  Where the empty start goes now (an instrumented copy of the program's
  main, medians of 11 to 21 runs): before main 65 to 74 ms, the application
  object 154 to 178 (about half of it its first OpenGL context, which loads
  the software renderer), the main window 40 to 48, registering the
  modules 74 to 85 (nine tenths of it the dynamic linker: the walk of each
  of the 28 plug-ins' dependency trees and their relocations), instantiating
  them 18 to 20, loading them 42 to 47, the first show 60 to 68, the event
  loop up to the quit 140 (the first drawing of the four views and of the
  disclaimer), the exit 65 to 75. Of the first drawing, the software
  renderer compiling each view's shaders on their first use (the texts of
  the slice views, the 3D view's gradient background, the image of a
  volume) is most.
  Measured and left: the program naming first the 80 libraries the most
  symbols bind to (the dynamic linker's work before main 18.9 M to 13.8 M
  cycles, --version 105 to 96 ms median of 41 in turn) made registering the
  modules slower (85 to 104 ms, median of 21 in turn): the plug-ins'
  dependency walks then find the C and C++ run-times later in the list.
- empty window 1.87 to 1.89, volume shown 1.93 to 1.97 (five runs of best
  of 9 in turn on a quiet 15-core machine, load average under 2; ours 0.446
  to 0.466 s empty and 0.495 to 0.520 s with a volume, the plain window
  0.237 to 0.266 s; processor time 1.20 to 1.24 and 1.31 to 1.37, memory
  1.14 and 1.18), the program as after the quick corner annotation fitting
  and the search boxes' icons asked of the style on first drawing.
  Where the difference goes (perf with call stacks, 4 kHz, main thread:
  1,753 samples against 929): registering the modules 239 (213 of them
  opening the 28 plug-ins, of which 145 the dynamic linker's walk of each
  plug-in's dependencies and 52 their relocations), instantiating and
  loading them 168, the main window 121 (75 of them the four views), the
  application object 365 (180 of them its shared OpenGL context, which
  loads the software renderer that the plain window loads at its show; the
  Python manager 32, the settings panels 40), the first show and drawing
  about 450 against the plain window's 560 (which includes loading the
  renderer), the window's destruction 74 against 56. With a volume, the
  four views' first drawing after the load is 268 samples (the software
  renderer's code generation 74, the slices' textures, the texts).
  Measured and left: ordering the loaded objects for the plug-ins'
  dependency walks (the walk matches each needed name against the loaded
  objects in load order; a model of the 28 walks over the program's own
  load order counts 1.14 M name matches, and the best possible order 0.95
  M, about 6 ms); the settings files written during a start with fresh
  settings (the user settings 5 times and the revision settings 3 times,
  each write synced to disk twice; the 18 syncs of the start before the
  change below took 42 ms in all under strace on a quiet machine): every
  settings object made for a moment writes out, as it is made, what other
  code has set and not written yet, and the start makes some thirty;
  reading them all through the application's object would take from each
  its re-reading of the file. A start with its settings in place no longer
  sets values the settings already hold (56 of them, which rewrote the
  user settings three times and the revision settings once per start): it
  writes the user settings once, for the new log file.
- measured and left: the program naming, after the libraries it names
  first, the software renderer's LLVM library (with its solver library) and
  SQLite, both loaded after the start (the first OpenGL context, the Tables
  module), whose lookups of their own symbols each walked the 180 objects of
  the global scope first (LLVM 8,800 such bindings, 1.74 M objects searched;
  SQLite 1,500, 0.37 M). The objects searched by the dynamic linker's
  lookups at start fell from 6.17 M to 4.25 M (LD_DEBUG=symbols,bindings),
  but the time did not show it: 25 runs of each in turn at a load average of
  29, processor time 0.764 s (median) before, 0.749 s with SQLite only,
  0.747 s with both, wall times level (1.13 to 1.15 s median); 31 runs in
  turn at a load average of 15 to 18, 0.696 against 0.682 s. A start that
  opens no OpenGL context (--version, or no display) loaded LLVM for
  nothing: --version 0.092 to 0.118 s (median of 21).
  The same day, empty window 1.66 and 1.72 (ours 0.68 to 0.94 s, the plain
  window 0.40 to 0.56 s, best of 9 in turn at a load average of 16 to 20),
  with a volume 1.57 and 1.86. Where the empty start goes (an instrumented
  copy of the program's main, 7 runs): before main 60 to 80 ms, the
  application object 110 to 160, the main window 35, registering the
  modules 63 to 71, instantiating them 21, loading them 48 to 57, the first
  show 61 to 82 (the four views' OpenGL contexts, each with its own look-up
  of every OpenGL function), the event loop up to the quit 136 to 155 (the
  first-start disclaimer, the four views' first drawing: their frame
  buffers, shaders and texts), the main window's destruction 22 to 26. The
  program ends with 345 shared objects loaded and 93,700 symbol
  relocations, the plain window with 154 and 52,700; it renders each view
  once and draws each widget twice, as the plain window does its one.
- empty window 1.85, volume shown 1.89 (best of 7 in turn at a load average
  under 1; 0.715 s against 0.387 s, processor time 1.24, memory 1.16). Both
  programs instrumented alike (6 runs each, ms): before main 62 against 32;
  the application object 145 to 170 against 13 (of ours, 85 to 105 are Qt's
  application object with the shared OpenGL context, which loads the
  software renderer; the plain window loads it at its show; the Python
  manager 22 to 26, the core start 15 to 22, the settings dialog 17); the
  main window 36 to 39 against 2; registering the modules 67 to 71,
  instantiating them 21 to 23, loading them 50 to 63; the show 62 to 72 and
  the event loop to the quit 130 to 147 against the plain window's show of
  257 to 299 (with the renderer's loading) and 66 to 90; the main window's
  and application's destruction 16 to 45 against 36 to 69; exit handlers
  and the process's end 32 to 60 against 14 to 22. Opening the 28 module
  plug-ins from a second thread while the application object is made took
  the registration from 68 to 8 ms but made the application object 60 ms
  slower: the dynamic linker's lock lets one thread open libraries at a
  time, and the application object opens Qt's plug-ins and the OpenGL
  driver; opened in the main window's time instead, their static
  initialisers (displayable managers and object factories registering
  themselves) would run beside the main thread using the same registries.
  Left.
Looked at and left in that session (perf, samples of the main thread of the
empty start, 835 in all against 342 for the plain window): loading the 28
module plug-ins (111, of which 63 are the dynamic linker's walk of each
plug-in's whole dependency tree, about 170 objects and 1,300 names each,
matched by name against every loaded object: opening the plug-ins earlier
in one go does not spare the walk, and loading them with the program or
preloading the libraries most asked for made the start slower); the Python
start (about 40); the settings panels (21); the first drawing of the views
with their texts (about 100, a third of it the corner annotations' font
fitting); the exit (about 60, mostly the views' OpenGL contexts). Opening
the program's libraries from a small launcher, outside the global scope of
symbols, was level with linking them (median of 12 in turn).
Looked at and left (LD_DEBUG=bindings of the empty start): of 110,100
symbol bindings, 23,800 are made for the tree's own libraries and 5,300 of
those bind a library to its own definition (what hidden visibility would
make local: 1,400 in the Crop Volume logic, the vtables of the toolkit's
templates that the toolkit's headers export; under 500 in each other
library), a millisecond or two. Putting the libraries most depended on first
in the search order (preloaded) changed nothing measurable. The rest of the
linker's time in registering the modules is its name search of the loaded
objects for every dependency of each module library (strcmp, 40 of 115
samples) and symbol lookups (25): proportional to the objects loaded, which
the web engine's 41 no longer add to.
Where the time of the empty start went at first (samples of the main thread):
dynamic linking 38 % (the program linked 272 shared objects, 663 were loaded
in all, 196 of them Python extension modules); drawing the four views for the
first time (shader compilation of the software renderer, one context per
view) 17 %; importing the Python classes of the module libraries 16 % (13 of
them linking); the Python start-up (the tarnel package, VTK's and PyQt's
modules) 12 %; the rest in building the window, the modules' set-up and the
exit. With the formats on first use and the added modules: dynamic linking
34 % (216 shared objects linked, 551 loaded), the views 15 %, the module
libraries' Python classes 14 %, the modules' set-up 12 % (the markups logics
make a widget of every markups type), the Python start-up 10 %, reading the
CA certificates 4 %, the exit 6 %.
Timed inside the program on the loaded machine after those two changes:
the program's own start before main 0.15 s; importing the tarnel package
(with VTK's and PyQt's modules) 0.22 s, now done by the first module that
adds its classes; the settings dialog with its pages 0.06 to 0.19 s; the set-up
of the markups logic and of the custom markups example 0.07 s each; the
Welcome panel and the first show 0.5 s or more; the first drawing of the
views 0.3 to 0.5 s. Linking the web engine (and the Qt modules it brings)
costs 0.03 s.
Timed inside the program at a load average of 18 to 20 after those changes
(empty start, about 2.8 s in all under that load): the application object
0.8 s (the Python start-up 0.33 s, of which importing the tarnel package
with VTK's modules 0.2 s and the Qt classes of the application's libraries
0.04 s, 1 ms once they wait for their first use; the settings dialog 0.05 to
0.17 s); the main window 0.2 s (mostly
the four views with their displayable managers and controllers); the
module libraries 0.2 s to link; the first module's set-up 0.12 to 0.19 s
(the module libraries' VTK classes in Python, linking the DICOM libraries
and the image toolkit's DICOM reader with its dictionaries); the modules'
set-up 0.3 to 0.4 s (the units settings panel 0.04 s); the first show 0.1 s and
the first paint 0.6 s, mostly the software renderer compiling the shaders of
the drawing and of the copy to the window for each view's own context.
With every program and library linked with -O1, --as-needed and packed
relative relocations (DT_RELR: the scene library's relocation sections 45
KiB instead of 267 KiB, the library folder's objects 33.1 MB instead of
34.0 MB): 2.03 empty and 1.76 with a volume (1.37 s against 0.67 s;
processor 1.04 s) against 1.85 and 1.69 (0.96 s against 0.52 s; processor
1.02 s) for the same tree linked without them, best of 5 in turn at a load
average of 30 to 50 from other builds: no change that shows at that load.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from benchmark_process import alternated, built_program, minima, run_measured  # noqa: E402

RUNS = int(os.environ.get("STARTUP_RUNS", "7"))
HEAD = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz"


def measured_case(ours, plain, environment):
    """The best wall time, processor time and peak memory (KiB) of each
    command, run in turn RUNS times."""
    results = alternated(RUNS, lambda: run_measured(ours, environment), lambda: run_measured(plain, environment))
    return [minima((run.seconds, run.cpu_seconds, run.peak_kib) for run in runs) for runs in results]


def main():
    tarnel = built_program("Tarnel")
    plain = built_program("StartupPlainMainWindow")
    if not os.path.isfile(HEAD):
        raise SystemExit("missing %s (Debian package insighttoolkit5-examples)" % HEAD)
    environment = dict(os.environ)
    environment.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    ours = [tarnel, "--disable-settings", "--exit-after-startup"]
    cases = [("empty", ours, [plain]), ("volume", ours + [HEAD], [plain, HEAD])]
    last = None
    for name, ours_command, plain_command in cases:
        (o_time, o_cpu, o_mem), (p_time, p_cpu, p_mem) = measured_case(ours_command, plain_command, environment)
        print("%s: Tarnel %.3f s (processor %.3f s), %.0f MiB; plain window %.3f s (processor %.3f s), %.0f MiB"
              % (name, o_time, o_cpu, o_mem / 1024.0, p_time, p_cpu, p_mem / 1024.0))
        print("%s: time ratio %.2f, processor time ratio %.2f, memory ratio %.2f"
              % (name, o_time / p_time, o_cpu / p_cpu, o_mem / p_mem))
        if last is None:
            last = o_time / p_time
    print("time ratio: %.2f" % last)


if __name__ == "__main__":
    main()
