// The game's accessible mirror: beside the canvas, a small visually hidden DOM layer that the
// game keeps in step with what it shows (each control a native button with its localised name,
// the board a grid of cells named by row and column and their state, the countdown, score and
// stage as text) and a polite live region for what happens. The game sends a snapshot only when
// the screen changed (Module.gpMirror) and a line when something happens (Module.gpSay); the
// nodes are updated in place, never per frame. Pressing a mirror element taps the same control
// through the game's input path; focus moves in step both ways. Loaded by the page before the
// game's script; it also tells the game when the player's system asks for less motion.
'use strict';
(function () {
  var Module = window.Module = window.Module || {};
  var root, status, controls, grid, said, texts;
  var byPath = {};        // path -> element of the last snapshot
  var focusWanted = '';   // the game's keyboard selection of the last snapshot

  function el(tag, attrs, parent) {
    var e = document.createElement(tag);
    for (var k in attrs) e.setAttribute(k, attrs[k]);
    if (parent) parent.appendChild(e);
    return e;
  }

  function build() {
    var style = el('style', {});
    // Visually hidden, still in the accessibility tree.
    style.textContent = '#gp-a11y{position:fixed;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
      'clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap}';
    document.head.appendChild(style);
    root = el('div', {id: 'gp-a11y'}, document.body);
    status = el('div', {id: 'gp-a11y-texts'}, root);
    texts = [];
    grid = el('div', {role: 'grid', id: 'gp-a11y-board', hidden: ''}, root);
    controls = el('div', {id: 'gp-a11y-controls'}, root);
    said = el('div', {'aria-live': 'polite', 'aria-atomic': 'false', id: 'gp-a11y-said'}, root);
    // Keys on a mirror element are the page's (Tab moves the focus, Enter and Space press);
    // the arrows still go to the game, whose selection the focus then follows.
    ['keydown', 'keypress', 'keyup'].forEach(function (type) {
      root.addEventListener(type, function (e) {
        if (e.key.indexOf('Arrow') !== 0) e.stopPropagation();
      });
    });
    root.addEventListener('focusin', function (e) {
      var path = e.target.getAttribute('data-path');
      if (path && path !== focusWanted) call('gp_a11y_focus', path);
    });
  }

  function call(name, path) {
    if (Module['_' + name]) Module.ccall(name, 'number', ['string'], [path]);
  }

  // Puts `items` into `parent` as elements made by `make` and updated by `update`, reusing
  // the element of the same key.
  function sync(parent, items, key, make, update) {
    var old = {};
    Array.prototype.forEach.call(parent.children, function (c) { old[c.getAttribute('data-key')] = c; });
    var at = 0;
    items.forEach(function (item) {
      var k = key(item);
      var e = old[k];
      if (e) delete old[k];
      else { e = make(item); e.setAttribute('data-key', k); }
      update(e, item);
      if (parent.children[at] !== e) parent.insertBefore(e, parent.children[at] || null);
      at++;
    });
    for (var k in old) old[k].remove();
  }

  function setText(e, text) { if (e.textContent !== text) e.textContent = text; }
  function setAttr(e, name, value) {
    if (value === null) { if (e.hasAttribute(name)) e.removeAttribute(name); }
    else if (e.getAttribute(name) !== value) e.setAttribute(name, value);
  }

  function press(e) {
    var path = e.currentTarget.getAttribute('data-path');
    if (path) call('gp_a11y_press', path);
  }

  function mirror(json) {
    if (!root) build();
    var s = JSON.parse(json);
    setAttr(document.documentElement, 'lang', s.language);
    byPath = {};
    sync(status, s.texts, function (t, i) { return t; }, function () { return el('p', {}); },
         function (e, t) { setText(e, t); });
    sync(controls, s.controls, function (c) { return c.path; },
         function () { var b = el('button', {type: 'button'}); b.addEventListener('click', press); return b; },
         function (e, c) {
           setText(e, c.name);
           setAttr(e, 'data-path', c.path);
           setAttr(e, 'aria-pressed', c.pressed === undefined ? null : String(c.pressed));
           byPath[c.path] = e;
         });
    var board = s.board;
    if (!board) {
      grid.hidden = true;
      grid.textContent = '';
    } else {
      grid.hidden = false;
      setAttr(grid, 'aria-label', board.name);
      setAttr(grid, 'aria-rowcount', String(board.rows));
      setAttr(grid, 'aria-colcount', String(board.columns));
      var rows = [];
      for (var r = 1; r <= board.rows; r++) rows.push({row: r, cells: []});
      board.cells.forEach(function (c) { rows[c.row - 1].cells.push(c); });
      sync(grid, rows, function (r) { return 'r' + r.row; },
           function () { return el('div', {role: 'row'}); },
           function (e, r) {
             setAttr(e, 'aria-rowindex', String(r.row));
             sync(e, r.cells, function (c) { return 'c' + c.column; },
                  function () {
                    var cell = el('div', {role: 'gridcell'});
                    var b = el('button', {type: 'button'}, cell);
                    b.addEventListener('click', press);
                    return cell;
                  },
                  function (cell, c) {
                    setAttr(cell, 'aria-colindex', String(c.column));
                    var b = cell.firstChild;
                    setText(b, c.name);
                    setAttr(b, 'data-path', c.path || null);
                    // Only a card that a press turns now can be pressed.
                    setAttr(b, 'aria-disabled', c.state === 'down' && c.ready ? null : 'true');
                    if (c.path) byPath[c.path] = b;
                  });
           });
    }
    // The game's keyboard selection moved: the page's focus follows, unless it is elsewhere
    // on the page (outside the game and its mirror).
    if (s.focus !== focusWanted) {
      focusWanted = s.focus;
      var target = byPath[s.focus];
      var active = document.activeElement;
      var ours = !active || active === document.body || active === Module.canvas || root.contains(active);
      if (target && ours && active !== target) target.focus({preventScroll: true});
    }
  }

  // Each line as its own paragraph, the last few kept, so a screen reader says each once.
  function say(text) {
    if (!root) build();
    text.split('\n').forEach(function (line) {
      if (!line) return;
      el('p', {}, said).textContent = line;
    });
    while (said.children.length > 6) said.firstChild.remove();
  }

  // The game's frame only hands the snapshot over; the nodes follow right after the frame.
  var pending = null;
  Module.gpMirror = function (json) {
    if (pending === null) setTimeout(function () { var j = pending; pending = null; mirror(j); }, 0);
    pending = json;
  };
  Module.gpSay = say;

  // Less motion when the player's system asks for it, told to the game as it starts and on
  // every change.
  var motion = window.matchMedia ? window.matchMedia('(prefers-reduced-motion: reduce)') : null;
  function tellMotion() {
    if (motion && Module._gp_reduced_motion) Module._gp_reduced_motion(motion.matches ? 1 : 0);
  }
  Module.gpTellMotion = tellMotion;
  if (motion && motion.addEventListener) motion.addEventListener('change', tellMotion);
})();
