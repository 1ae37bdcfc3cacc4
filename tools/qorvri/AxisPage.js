// The interactive view of `qorvri axis FILE --html OUT.html`: the frames of the page's
// data in 3D on a canvas, turned by dragging, zoomed by the wheel; the principal views;
// a frame picked by hover or click, or from the list, shown with what is known of it.
// It fetches nothing: everything it shows is in the page.
(function () {
  'use strict';

  const data = JSON.parse(document.getElementById('axis-data').textContent);
  const count = data.names.length;
  const numbers = data.numbers; // 12 a frame, null where a number is not finite
  const colours = ['#d62728', '#2ca02c', '#1f77b4'];
  const letters = ['X', 'Y', 'Z'];
  // Azimuth and elevation of each view, in degrees: right, up and towards the viewer
  // make a right-handed triple, as in the SVG picture.
  const views = { dimetric: [25, 20], top: [-90, 90], front: [-90, 0], right: [0, 0] };
  const canvas = document.getElementById('view');
  const context = canvas.getContext('2d');
  const details = document.getElementById('details');
  const list = document.getElementById('list');
  const filter = document.getElementById('filter');
  const mostListed = 400;

  const number = (i, k) => numbers[12 * i + k];
  const usable = (v) => v !== null && Math.abs(v) <= 1e150;
  const placed = new Uint8Array(count);
  for (let i = 0; i < count; ++i)
    placed[i] = usable(number(i, 0)) && usable(number(i, 1)) && usable(number(i, 2)) ? 1 : 0;
  const drawable = (i, d) => {
    let nonZero = false;
    for (let k = 3 + 3 * d; k < 6 + 3 * d; ++k) {
      if (!usable(number(i, k))) return false;
      nonZero = nonZero || number(i, k) !== 0;
    }
    return nonZero;
  };

  // Frames that share an origin, by number from 0; the meeting of each frame, or -1.
  const meetings = data.meetings.map((m) => m.map((n) => n - 1));
  const meetingOf = new Int32Array(count).fill(-1);
  meetings.forEach((m, k) => m.forEach((i) => { meetingOf[i] = k; }));
  const mostFanned = 12; // larger meetings stay at their point: the list tells them apart

  // The centre and size of what is drawn, so that the view fits it.
  let centre = [0, 0, 0];
  let radius = 1;
  (function fit() {
    const low = [Infinity, Infinity, Infinity];
    const high = [-Infinity, -Infinity, -Infinity];
    const take = (x, y, z) => {
      const p = [x, y, z];
      for (let k = 0; k < 3; ++k) {
        low[k] = Math.min(low[k], p[k]);
        high[k] = Math.max(high[k], p[k]);
      }
    };
    for (let i = 0; i < count; ++i) {
      if (!placed[i]) continue;
      take(number(i, 0), number(i, 1), number(i, 2));
      for (let d = 0; d < 3; ++d)
        if (drawable(i, d))
          take(number(i, 0) + data.factor * number(i, 3 + 3 * d),
            number(i, 1) + data.factor * number(i, 4 + 3 * d),
            number(i, 2) + data.factor * number(i, 5 + 3 * d));
    }
    if (low[0] === Infinity) return;
    centre = [0, 1, 2].map((k) => (low[k] + high[k]) / 2);
    radius = Math.max(Math.hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]) / 2, 1e-9);
  })();

  let azimuth = 25;
  let elevation = 20;
  let zoom = 1;
  let hovered = -1;
  let selected = -1;
  let width = 0;
  let height = 0;
  // Where each frame's origin and arrow tips are drawn: x, y of the origin, then of the
  // three tips, 8 numbers a frame; NaN where nothing is drawn.
  let screen = new Float64Array(8 * count);

  function basis() {
    const az = (azimuth * Math.PI) / 180;
    const el = (elevation * Math.PI) / 180;
    const toViewer = [Math.cos(el) * Math.cos(az), Math.cos(el) * Math.sin(az), Math.sin(el)];
    const right = [-Math.sin(az), Math.cos(az), 0];
    const up = [
      toViewer[1] * right[2] - toViewer[2] * right[1],
      toViewer[2] * right[0] - toViewer[0] * right[2],
      toViewer[0] * right[1] - toViewer[1] * right[0],
    ];
    return { right, up };
  }

  function project() {
    const { right, up } = basis();
    const scale = (zoom * Math.min(width, height)) / (1.9 * radius);
    const at = (x, y, z, out, k) => {
      const dx = x - centre[0];
      const dy = y - centre[1];
      const dz = z - centre[2];
      out[k] = width / 2 + (dx * right[0] + dy * right[1] + dz * right[2]) * scale;
      out[k + 1] = height / 2 - (dx * up[0] + dy * up[1] + dz * up[2]) * scale;
    };
    for (let i = 0; i < count; ++i) {
      const s = 8 * i;
      if (!placed[i]) {
        screen.fill(NaN, s, s + 8);
        continue;
      }
      const x = number(i, 0);
      const y = number(i, 1);
      const z = number(i, 2);
      at(x, y, z, screen, s);
      for (let d = 0; d < 3; ++d) {
        if (!drawable(i, d)) {
          screen[s + 2 + 2 * d] = NaN;
          screen[s + 3 + 2 * d] = NaN;
          continue;
        }
        const f = data.factor;
        at(x + f * number(i, 3 + 3 * d), y + f * number(i, 4 + 3 * d), z + f * number(i, 5 + 3 * d),
          screen, s + 2 + 2 * d);
      }
    }
    fanOut();
  }

  // Frames that share an origin are drawn on a small circle around it, turned so that
  // their arrows lie least on one another, each with a spoke to the common point.
  const places = new Map(); // meeting to its point on the screen
  function fanOut() {
    places.clear();
    meetings.forEach((m, k) => {
      if (m.length > mostFanned || !placed[m[0]]) return;
      const point = [screen[8 * m[0]], screen[8 * m[0] + 1]];
      places.set(k, point);
      const r = Math.max(16, 6 * m.length);
      const base = m.map((i) => screen.slice(8 * i, 8 * i + 8));
      const move = (turn) => {
        m.forEach((i, j) => {
          const a = turn + (2 * Math.PI * j) / m.length;
          const dx = point[0] + r * Math.cos(a) - base[j][0];
          const dy = point[1] + r * Math.sin(a) - base[j][1];
          for (let c = 0; c < 8; c += 2) {
            screen[8 * i + c] = base[j][c] + dx;
            screen[8 * i + c + 1] = base[j][c + 1] + dy;
          }
        });
      };
      let best = 0;
      let bestCover = Infinity;
      for (let t = 0; t < 12; ++t) {
        const turn = ((2 * Math.PI) / m.length) * (t / 12);
        move(turn);
        const cover = coverOf(m);
        if (cover < bestCover - 1e-9) {
          bestCover = cover;
          best = turn;
        }
      }
      move(best);
    });
  }

  // How much the arrows of the meeting's frames lie within 10 pixels of another frame's.
  function coverOf(m) {
    let cover = 0;
    for (const a of m)
      for (const b of m) {
        if (a === b) continue;
        for (let d = 0; d < 3; ++d)
          for (let e = 0; e < 3; ++e) cover += near(a, d, b, e);
      }
    return cover;
  }

  function near(a, d, b, e) {
    const ax = screen[8 * a];
    const ay = screen[8 * a + 1];
    const atx = screen[8 * a + 2 + 2 * d];
    const aty = screen[8 * a + 3 + 2 * d];
    const bx = screen[8 * b];
    const by = screen[8 * b + 1];
    const btx = screen[8 * b + 2 + 2 * e];
    const bty = screen[8 * b + 3 + 2 * e];
    if (Number.isNaN(atx) || Number.isNaN(btx)) return 0;
    let n = 0;
    for (let s = 3; s <= 10; ++s) {
      const px = ax + ((atx - ax) * s) / 10;
      const py = ay + ((aty - ay) * s) / 10;
      if (distance(px, py, bx, by, btx, bty) < 10) ++n;
    }
    return n;
  }

  function distance(px, py, ax, ay, bx, by) {
    const dx = bx - ax;
    const dy = by - ay;
    const squared = dx * dx + dy * dy;
    let t = squared > 0 ? ((px - ax) * dx + (py - ay) * dy) / squared : 0;
    t = Math.max(0, Math.min(1, t));
    return Math.hypot(px - (ax + t * dx), py - (ay + t * dy));
  }

  function arrowHead(x0, y0, x1, y1) {
    const length = Math.hypot(x1 - x0, y1 - y0);
    if (length < 4) return;
    const ux = (x1 - x0) / length;
    const uy = (y1 - y0) / length;
    context.moveTo(x1, y1);
    context.lineTo(x1 - 8 * ux + 3.5 * uy, y1 - 8 * uy - 3.5 * ux);
    context.lineTo(x1 - 8 * ux - 3.5 * uy, y1 - 8 * uy + 3.5 * ux);
    context.closePath();
  }

  // One path a colour: a few calls draw ten thousand frames.
  function draw() {
    context.clearRect(0, 0, width, height);
    const heads = count <= 2000;
    context.lineWidth = count > 2000 ? 1 : 1.75;
    for (let d = 0; d < 3; ++d) {
      context.strokeStyle = colours[d];
      context.fillStyle = colours[d];
      context.beginPath();
      for (let i = 0; i < count; ++i) {
        const s = 8 * i;
        const x = screen[s + 2 + 2 * d];
        if (Number.isNaN(x)) continue;
        context.moveTo(screen[s], screen[s + 1]);
        context.lineTo(x, screen[s + 3 + 2 * d]);
      }
      context.stroke();
      if (heads) {
        context.beginPath();
        for (let i = 0; i < count; ++i) {
          const s = 8 * i;
          if (!Number.isNaN(screen[s + 2 + 2 * d]))
            arrowHead(screen[s], screen[s + 1], screen[s + 2 + 2 * d], screen[s + 3 + 2 * d]);
        }
        context.fill();
      }
    }
    context.strokeStyle = '#999';
    context.lineWidth = 0.75;
    context.beginPath();
    places.forEach((point, k) => {
      for (const i of meetings[k]) {
        context.moveTo(point[0], point[1]);
        context.lineTo(screen[8 * i], screen[8 * i + 1]);
      }
    });
    context.stroke();
    context.fillStyle = '#000';
    for (let i = 0; i < count; ++i)
      if (placed[i]) context.fillRect(screen[8 * i] - 1.5, screen[8 * i + 1] - 1.5, 3, 3);
    // A direction that is zero or not finite shows no arrow: a red ring marks its frame.
    context.strokeStyle = '#b00';
    context.lineWidth = 1.5;
    context.beginPath();
    for (let i = 0; i < count; ++i) {
      if (!placed[i] || !(Number.isNaN(screen[8 * i + 2]) || Number.isNaN(screen[8 * i + 4]) ||
        Number.isNaN(screen[8 * i + 6]))) continue;
      context.moveTo(screen[8 * i] + 6, screen[8 * i + 1]);
      context.arc(screen[8 * i], screen[8 * i + 1], 6, 0, 2 * Math.PI);
    }
    context.stroke();
    places.forEach((point) => {
      context.beginPath();
      context.arc(point[0], point[1], 3, 0, 2 * Math.PI);
      context.stroke();
    });
    // Letters, and the frame's number among frames that meet, where there are few.
    if (count <= 200) {
      context.font = 'bold 11px ' + getComputedStyle(document.body).fontFamily;
      for (let i = 0; i < count; ++i)
        for (let d = 0; d < 3; ++d) {
          const s = 8 * i;
          const x = screen[s + 2 + 2 * d];
          if (Number.isNaN(x)) continue;
          const y = screen[s + 3 + 2 * d];
          const length = Math.hypot(x - screen[s], y - screen[s + 1]) || 1;
          context.fillStyle = colours[d];
          context.fillText(letters[d] + (meetingOf[i] >= 0 ? String(i + 1) : ''),
            x + ((x - screen[s]) / length) * 12 - 5, y + ((y - screen[s + 1]) / length) * 12 + 4);
        }
    }
    for (const i of [hovered, selected]) if (i >= 0) highlight(i);
  }

  function highlight(i) {
    const s = 8 * i;
    if (!placed[i]) return;
    context.lineWidth = 5;
    context.strokeStyle = 'rgba(255, 200, 0, 0.7)';
    context.beginPath();
    for (let d = 0; d < 3; ++d) {
      if (Number.isNaN(screen[s + 2 + 2 * d])) continue;
      context.moveTo(screen[s], screen[s + 1]);
      context.lineTo(screen[s + 2 + 2 * d], screen[s + 3 + 2 * d]);
    }
    context.stroke();
    context.lineWidth = 2.5;
    for (let d = 0; d < 3; ++d) {
      if (Number.isNaN(screen[s + 2 + 2 * d])) continue;
      context.strokeStyle = colours[d];
      context.beginPath();
      context.moveTo(screen[s], screen[s + 1]);
      context.lineTo(screen[s + 2 + 2 * d], screen[s + 3 + 2 * d]);
      context.stroke();
    }
    context.beginPath();
    context.arc(screen[s], screen[s + 1], 6, 0, 2 * Math.PI);
    context.strokeStyle = '#000';
    context.lineWidth = 1.5;
    context.stroke();
  }

  let pending = false;
  function render() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      project();
      draw();
    });
  }

  function resize() {
    const box = canvas.parentElement.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    width = Math.max(200, Math.floor(box.width));
    height = Math.max(200, Math.floor(box.height));
    canvas.width = width * ratio;
    canvas.height = height * ratio;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    render();
  }

  // The frame whose origin is drawn nearest to (x, y), within 10 pixels; -1 when none.
  function pick(x, y) {
    let best = -1;
    let bestDistance = 10;
    for (let i = 0; i < count; ++i) {
      if (!placed[i]) continue;
      const d = Math.hypot(screen[8 * i] - x, screen[8 * i + 1] - y);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return best;
  }

  const text = (v) => (v === null ? 'not finite' : String(v === 0 ? 0 : v));
  const triple = (i, k) => '(' + [k, k + 1, k + 2].map((j) => text(number(i, j))).join(', ') + ')';

  function show(i) {
    details.textContent = '';
    if (i < 0) {
      details.appendChild(document.createTextNode('Hover over a frame or pick one from the list.'));
      return;
    }
    const add = (label, value, cls) => {
      const row = document.createElement('div');
      if (cls) row.className = cls;
      const b = document.createElement('b');
      b.textContent = label + ' ';
      row.appendChild(b);
      row.appendChild(document.createTextNode(value));
      details.appendChild(row);
    };
    add('Frame', String(i + 1));
    add('Name', data.names[i]);
    add('Origin', triple(i, 0));
    for (let d = 0; d < 3; ++d) add(letters[d], triple(i, 3 + 3 * d));
    if (data.notes[i]) add('Note', data.notes[i], 'note');
    if (!placed[i]) add('Not drawn', 'a number of its origin is not finite or too large', 'note');
    if (meetingOf[i] >= 0)
      add('Shares its origin with', meetings[meetingOf[i]].filter((j) => j !== i).map((j) => j + 1).join(', '));
  }

  function entry(i) {
    const li = document.createElement('li');
    li.dataset.frame = String(i + 1);
    li.textContent = i + 1 + ' ' + data.names[i];
    if (data.notes[i] || !placed[i]) li.className = 'flawed';
    if (i === selected) li.classList.add('selected');
    return li;
  }

  // The list: frames that share an origin together under one heading, in file order of
  // their first; at most mostListed entries, and how many more match.
  function fill() {
    const wanted = filter.value.trim().toLowerCase();
    const matches = (i) => !wanted || data.names[i].toLowerCase().includes(wanted);
    list.textContent = '';
    let listed = 0;
    let more = 0;
    for (let i = 0; i < count; ++i) {
      const m = meetingOf[i];
      if (m >= 0 && meetings[m][0] !== i) continue;
      const members = m >= 0 ? meetings[m].filter(matches) : matches(i) ? [i] : [];
      if (members.length === 0) continue;
      if (listed >= mostListed) {
        more += members.length;
        continue;
      }
      if (m < 0) {
        list.appendChild(entry(i));
        ++listed;
        continue;
      }
      const group = document.createElement('li');
      group.className = 'meeting';
      group.textContent = meetings[m].length + ' frames at ' + triple(i, 0);
      const inner = document.createElement('ul');
      for (const j of members) inner.appendChild(entry(j));
      group.appendChild(inner);
      list.appendChild(group);
      listed += members.length;
    }
    if (more > 0) {
      const li = document.createElement('li');
      li.className = 'more';
      li.textContent = 'and ' + more + ' more; narrow the filter';
      list.appendChild(li);
    }
  }

  function select(i) {
    selected = i;
    show(i);
    for (const li of list.querySelectorAll('li[data-frame]'))
      li.classList.toggle('selected', Number(li.dataset.frame) === i + 1);
    render();
  }

  function setView(name) {
    [azimuth, elevation] = views[name];
    if (name === 'dimetric') zoom = 1;
    render();
  }

  let drag = null;
  canvas.addEventListener('pointerdown', (e) => {
    drag = { x: e.clientX, y: e.clientY, moved: false };
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener('pointermove', (e) => {
    const box = canvas.getBoundingClientRect();
    if (drag) {
      const dx = e.clientX - drag.x;
      const dy = e.clientY - drag.y;
      if (Math.abs(dx) + Math.abs(dy) > 0) drag.moved = true;
      drag.x = e.clientX;
      drag.y = e.clientY;
      azimuth -= dx * 0.5;
      elevation = Math.max(-90, Math.min(90, elevation + dy * 0.5));
      render();
      return;
    }
    const i = pick(e.clientX - box.left, e.clientY - box.top);
    if (i !== hovered) {
      hovered = i;
      show(i >= 0 ? i : selected);
      render();
    }
  });
  canvas.addEventListener('pointerup', (e) => {
    const box = canvas.getBoundingClientRect();
    if (drag && !drag.moved) select(pick(e.clientX - box.left, e.clientY - box.top));
    drag = null;
  });
  canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    zoom = Math.max(0.05, Math.min(500, zoom * Math.exp(-e.deltaY * 0.0015)));
    render();
  }, { passive: false });
  for (const button of document.querySelectorAll('button[data-view]'))
    button.addEventListener('click', () => setView(button.dataset.view));
  list.addEventListener('click', (e) => {
    const li = e.target.closest('li[data-frame]');
    if (li) select(Number(li.dataset.frame) - 1);
  });
  filter.addEventListener('input', fill);
  window.addEventListener('resize', resize);

  // For the page's tests and the benchmark: what is drawn, and one frame drawn on demand.
  window.qorvriAxisView = {
    frames: count,
    arrows() {
      const out = [];
      for (let i = 0; i < count; ++i)
        for (let d = 0; d < 3; ++d)
          if (!Number.isNaN(screen[8 * i + 2 + 2 * d]))
            out.push({ frame: i + 1, direction: letters[d], x1: screen[8 * i], y1: screen[8 * i + 1],
              x2: screen[8 * i + 2 + 2 * d], y2: screen[8 * i + 3 + 2 * d] });
      return out;
    },
    // The time of one turn: the projection and the drawing, in milliseconds.
    turn(degrees) {
      const started = performance.now();
      azimuth += degrees;
      project();
      draw();
      return performance.now() - started;
    },
    selected: () => selected + 1,
  };

  fill();
  show(-1);
  resize();
})();
