"use strict";
// The desk's page: the state from /state and /events, the map's overlay,
// and the requests that turn the antenna and tune the radio. Every text of
// the desk's events is set with textContent: none is markup.
const meta = document.querySelector('meta[name="desk-token"]');
const fromUrl = new URLSearchParams(location.hash.slice(1)).get("token");
const token = meta ? meta.content : fromUrl || "";
let state = null;
const svgNs = "http://www.w3.org/2000/svg";
const $ = (id) => document.getElementById(id);
const text = (element, value) => { element.textContent = value == null ? "" : String(value); return element; };
function cell(row, value, className) {
  const td = row.insertCell();
  text(td, value);
  if (className) td.className = className;
  return td;
}
function button(label, action, className) {
  const b = document.createElement("button");
  text(b, label);
  if (className) b.className = className;
  b.disabled = !token;
  b.title = token ? "" : "this page has no token: it shows, and changes nothing";
  b.addEventListener("click", action);
  return b;
}
async function post(path, body) {
  const response = await fetch(path, { method: "POST", headers: { "Content-Type": "application/json",
    "X-Desk-Token": token }, body: JSON.stringify(body || {}) });
  if (!response.ok) text($("answer"), path + ": " + (await response.text()));
}
const turn = (heading) => post("/turn", { heading });
// Distances in the desk's unit: miles unless it was started with --km.
const inUnits = (place, long) => place[(long ? "long_distance_" : "distance_") + (state && state.units || "mi")];
const distanceText = (place, long) => inUnits(place, long).toLocaleString("en") + " " + (state && state.units || "mi");
const tune = (khz, mode, split) => post("/tune", { khz, mode, split_khz: split == null ? null : split });
$("stop").addEventListener("click", () => post("/stop"));
$("stop").disabled = !token;

function showStation() {
  const s = state.station;
  text($("station"), s.call + " " + s.locator);
  text($("sun"), "sun here: " + s.sun + " (" + s.sun_times + ")");
}
function showSolar() {
  text($("solar"), state.solar ? state.solar.text : "");
}
function wedge() {
  const r = state.rotator, m = state.map;
  if (!r.online) { $("wedge").setAttribute("d", ""); return; }
  const half = state.beamwidth / 2, c = m.centre, radius = m.radius;
  const at = (deg) => { const a = deg * Math.PI / 180; return (c + radius * Math.sin(a)).toFixed(1) + " " +
    (c - radius * Math.cos(a)).toFixed(1); };
  const large = state.beamwidth > 180 ? 1 : 0;
  $("wedge").setAttribute("d", "M " + c + " " + c + " L " + at(r.heading - half) + " A " + radius + " " + radius +
    " 0 " + large + " 1 " + at(r.heading + half) + " Z");
}
function showRotator() {
  const r = state.rotator, span = $("rotator");
  span.className = r.online ? "" : "offline";
  text(span, r.online ? "points at " + r.heading.toFixed(1) + "\u00b0" +
    (r.turning && r.target != null ? ", turning to " + r.target.toFixed(1) + "\u00b0" : "") :
    "rotator offline (" + r.address + ")");
  wedge();
}
// Where the spots come from, and whether they still come.
function showCluster() {
  const c = state.cluster, div = $("cluster");
  const said = {
    none: "no node: the desk shows lookups only",
    connecting: "connecting to " + c.address + "\u2026",
    connected: c.quiet ? c.address + ": quiet since " + (c.last_line || c.since) :
      c.address + ", connected since " + c.since + (c.last_line ? "; last line " + c.last_line : ""),
    reconnecting: c.address + ": connection lost at " + c.since + " (" + c.why + "); trying again in " +
      c.retry_seconds + " s",
    reading: "standard input, since " + c.since + (c.last_line ? "; last line " + c.last_line : ""),
    ended: c.address + ": the spots ended at " + c.since,
  }[c.state] || c.state;
  div.className = c.state === "reconnecting" || c.state === "ended" || c.quiet ? "offline" : "";
  text(div, said);
}
function showRadio() {
  const r = state.radio, div = $("radio");
  div.className = r.online ? "" : "offline";
  text(div, r.online ? r.frequency_khz.toFixed(1) + " kHz " + r.mode + " " + r.band :
    "radio offline (" + r.address + ")");
}
// A spot's status against the log, as its row and its mark show it.
const STATUS_COLOURS = { "new one": "#b3261e", "new band": "#c25e00", "new mode": "#7b3fb6",
                         "worked": "#5b6b7d", "confirmed": "#2e7d4f" };
const statusClass = (status) => status.replace(" ", "-");
const SHORT_STATUS = { "new one": "NEW", "new band": "BAND", "new mode": "MODE", "worked": "wkd", "confirmed": "cfm" };
function showLegend() {
  const legend = $("legend");
  while (legend.firstChild) legend.removeChild(legend.firstChild);
  if (!state.log) return;
  for (const status of Object.keys(STATUS_COLOURS)) {
    legend.appendChild(text(document.createElement("span"), SHORT_STATUS[status] + " " + status)).className =
      "status " + statusClass(status);
  }
}
function mark(spot) {
  if (!spot.located || !spot.map) return;
  const dot = document.createElementNS(svgNs, "circle");
  dot.setAttribute("cx", spot.map.x);
  dot.setAttribute("cy", spot.map.y);
  dot.setAttribute("r", 6);
  dot.setAttribute("fill", STATUS_COLOURS[spot.status] || "#0b63b6");
  dot.setAttribute("stroke", "#fff");
  dot.dataset.call = spot.call;
  dot.dataset.id = String(spot.id);
  const title = document.createElementNS(svgNs, "title");
  text(title, spot.call + " " + (spot.area || spot.entity) + " " + spot.frequency_khz.toFixed(1) + " kHz");
  dot.appendChild(title);
  const marks = $("marks");
  marks.insertBefore(dot, marks.firstChild);
  while (marks.childNodes.length > 60) marks.removeChild(marks.lastChild);
}
function spotRow(spot, atTop) {
  const rows = $("spotrows");
  const row = atTop ? rows.insertRow(0) : rows.insertRow();
  row.dataset.call = spot.call;
  cell(row, spot.time);
  cell(row, spot.frequency_khz.toFixed(1), "num");
  cell(row, spot.band);
  cell(row, spot.mode);
  const call = cell(row, spot.call);
  if (spot.watched) {
    call.insertBefore(text(document.createElement("span"), "\u2605"), call.firstChild).className = "watch";
    call.title = "a call you watch for";
  }
  if (spot.status) {
    const tag = call.appendChild(text(document.createElement("span"), SHORT_STATUS[spot.status] || spot.status));
    tag.className = "status " + statusClass(spot.status);
    tag.title = spot.status;
    row.className = "spot-" + statusClass(spot.status);
  }
  cell(row, spot.area || spot.entity, "entity");
  cell(row, spot.located ? spot.heading.toFixed(1) : "", "num");
  cell(row, spot.located ? inUnits(spot).toLocaleString("en") : "", "num wide");
  cell(row, (spot.sun_there || "-") + "/" + spot.sun_here, "wide sun");
  cell(row, spot.split_khz == null ? "" : spot.split_khz.toFixed(1), "num");
  cell(row, spot.spotter + (spot.comment ? ": " + spot.comment : ""), "wide comment");
  const actions = row.insertCell();
  actions.className = "actions";
  if (spot.located) {
    actions.appendChild(button("Turn", () => turn(spot.heading)));
    actions.appendChild(button("LP", () => turn(spot.long_heading)));
  }
  const tuneSpot = () => tune(spot.frequency_khz, spot.mode, spot.split_khz);
  actions.appendChild(button("Tune", tuneSpot));
  if (state.log_file) actions.appendChild(button("Log", () => openLog(spot.call, spot.frequency_khz, spot.mode)));
  // A tap on the row tunes it too; a tap on one of its buttons does that button's work alone.
  if (token) {
    row.classList.add("tunable");
    row.addEventListener("click", (event) => { if (!event.target.closest("button")) tuneSpot(); });
  }
  while (rows.rows.length > 100) rows.deleteRow(-1);
}
function showAll() {
  showStation(); showSolar(); showRotator(); showRadio(); showCluster();
  text($("units"), state.units);
  showLegend();
  const rows = $("spotrows");
  while (rows.rows.length) rows.deleteRow(0);
  const marks = $("marks");
  while (marks.firstChild) marks.removeChild(marks.firstChild);
  for (const spot of state.spots) spotRow(spot, false);
  for (const spot of state.spots.slice().reverse()) mark(spot);
  showMap();
}

// The map: on a phone's width the one whose names stay as large as this
// text once shrunk (fewer of them), said under it.
const small = matchMedia("(max-width: 600px)");
function showMap() {
  const url = "/map.svg?" + (small.matches ? "names=large&" : "") + "at=" + encodeURIComponent(state.utc);
  if ($("map").getAttribute("src") !== url) $("map").src = url;
  text($("mapnote"), small.matches ? "Fewer names than on a wide screen, each as large as this text." : "");
}
small.addEventListener("change", () => { if (state) showMap(); });

// Alerts for a watched spot or a new one: a notification (once the
// browser allows it) and a short tone, each off until switched on here.
$("notify").addEventListener("change", async () => {
  if (!$("notify").checked) return;
  if (!("Notification" in window)) { $("notify").checked = false; return; }
  if (Notification.permission !== "granted" && (await Notification.requestPermission()) !== "granted") {
    $("notify").checked = false;
  }
});
let tones = null;
function tone() {
  tones = tones || new AudioContext();
  const oscillator = tones.createOscillator(), gain = tones.createGain();
  oscillator.frequency.value = 880;
  gain.gain.value = 0.1;
  oscillator.connect(gain).connect(tones.destination);
  oscillator.start();
  oscillator.stop(tones.currentTime + 0.15);
}
function alertFor(spot) {
  if (!spot.watched && spot.status !== "new one") return;
  if ($("notify").checked && "Notification" in window && Notification.permission === "granted") {
    new Notification(spot.call + (spot.watched ? ", watched" : ", a new one"),
      { body: spot.entity + ", " + spot.frequency_khz.toFixed(1) + " kHz " + spot.mode, tag: "spot-" + spot.id });
  }
  if ($("sound").checked) tone();
}

// A tap on the map: the bearing there, offered as a turn (the antenna
// moves only when asked); a tap on a spot's mark tunes to it.
function aim(heading) {
  const m = state.map, a = heading * Math.PI / 180;
  $("aim").setAttribute("d", "M " + m.centre + " " + m.centre + " L " + (m.centre + m.radius * Math.sin(a)).toFixed(1) +
    " " + (m.centre - m.radius * Math.cos(a)).toFixed(1));
  const div = $("aimed");
  while (div.firstChild) div.removeChild(div.firstChild);
  const shown = (Math.round(heading * 10) / 10) % 360;
  div.appendChild(text(document.createElement("span"), "Bearing " + shown.toFixed(1) + "\u00b0 "));
  div.appendChild(button("Turn to " + Math.round(shown) % 360 + "\u00b0", () => turn(shown)));
}
$("overlay").addEventListener("click", (event) => {
  if (!state) return;
  const spot = event.target.dataset && event.target.dataset.id &&
    state.spots.find((one) => String(one.id) === event.target.dataset.id);
  if (spot) { if (token) tune(spot.frequency_khz, spot.mode, spot.split_khz); return; }
  const box = $("overlay").getBoundingClientRect(), m = state.map;
  const dx = (event.clientX - box.left) / box.width * m.size - m.centre;
  const dy = (event.clientY - box.top) / box.height * m.size - m.centre;
  if (Math.hypot(dx, dy) > m.radius) return;
  aim((Math.atan2(dx, -dy) * 180 / Math.PI + 360) % 360);
});
// A heading typed, turned to.
$("turnto").addEventListener("submit", (event) => {
  event.preventDefault();
  const heading = Number($("heading").value.replace(",", "."));
  if (!($("heading").value.trim() !== "" && heading >= 0 && heading <= 360)) {
    text($("answer"), "a heading is 0 to 360 degrees");
    return;
  }
  turn(heading % 360);
});
$("turnto").querySelector("button").disabled = !token;
function tick() {
  const now = new Date();
  text($("clock"), now.toISOString().slice(11, 19) + " UTC");
}
setInterval(tick, 1000);
tick();

$("ask").addEventListener("submit", async (event) => {
  event.preventDefault();
  const response = await fetch("/lookup?q=" + encodeURIComponent($("query").value));
  const answer = await response.json(), div = $("answer");
  while (div.firstChild) div.removeChild(div.firstChild);
  if (!answer.located) { text(div, answer.name + ": " + (answer.why || "not found")); return; }
  for (const place of answer.places) {
    const line = document.createElement("div");
    text(line, place.title + ": " + place.heading.toFixed(1) + "\u00b0, " + distanceText(place) +
      "; long path " + place.long_heading.toFixed(1) + "\u00b0, " + distanceText(place, true) +
      "; sun there " + place.sun_there + ", here " + place.sun_here + " ");
    line.appendChild(button("Turn", () => turn(place.heading)));
    line.appendChild(button("LP", () => turn(place.long_heading)));
    // A call the box found ("VK6ABC: Australia, ..."), not a prefix or a city, can be logged.
    const typed = $("query").value.trim().toUpperCase();
    if (state && state.log_file && /\d/.test(typed) && /^[A-Z0-9/]+$/.test(typed) &&
        place.title.toUpperCase().startsWith(typed + ":")) {
      line.appendChild(button("Log", () => openLog(typed, null, null)));
    }
    div.appendChild(line);
  }
  if (answer.count > answer.places.length) {
    div.appendChild(text(document.createElement("div"), "and " + (answer.count - answer.places.length) +
      " more: type more of the name"));
  }
});

// The QSO's form, filled from what the desk knows: the spot's call,
// frequency and mode, or the radio's; the time now; the reports left to the
// mode's usual ones. A duplicate is said and logged on a second tap.
const RIG_MODES = { USB: "SSB", LSB: "SSB", CWR: "CW", RTTYR: "RTTY", WFM: "FM" };
let dupeOk = false;
let closing = null;  // the form's close a moment after a QSO is logged
function openLog(call, khz, mode) {
  // A form opened again before the last one's close: that close is off.
  clearTimeout(closing);
  const radio = state.radio;
  $("q-call").value = call;
  $("q-khz").value = khz != null ? khz.toFixed(1) : radio.online ? radio.frequency_khz.toFixed(1) : "";
  $("q-mode").value = mode || (radio.online ? RIG_MODES[radio.mode] || radio.mode : "");
  $("q-time").value = new Date().toISOString().slice(11, 16);
  for (const id of ["q-sent", "q-rcvd", "q-comment"]) $(id).value = "";
  text($("logfile"), "to " + state.log_file);
  text($("logsaid"), "").className = "";
  text($("q-log"), "Log");
  dupeOk = false;
  if (!$("logqso").open) $("logqso").showModal();
}
$("q-cancel").addEventListener("click", () => $("logqso").close());
$("logform").addEventListener("submit", async (event) => {
  event.preventDefault();
  const body = { call: $("q-call").value.trim(), mode: $("q-mode").value.trim(), time: $("q-time").value.trim() };
  const khz = Number($("q-khz").value.replace(",", "."));
  if ($("q-khz").value.trim() !== "") body.khz = khz;
  for (const [id, name] of [["q-sent", "sent"], ["q-rcvd", "rcvd"], ["q-comment", "comment"]]) {
    if ($(id).value.trim() !== "") body[name] = $(id).value.trim();
  }
  if (dupeOk) body.dupe_ok = true;
  const response = await fetch("/log", { method: "POST", headers: { "Content-Type": "application/json",
    "X-Desk-Token": token }, body: JSON.stringify(body) });
  let answer = {};
  try { answer = await response.json(); } catch { answer = { wrong: "the desk said " + response.status }; }
  const said = $("logsaid");
  if (response.status === 200) {
    text(said, "Logged " + answer.logged + ", QSO " + answer.record + " of " + answer.file +
      (answer.said ? "; " + answer.said : "")).className = "logged";
    closing = setTimeout(() => $("logqso").close(), 1200);
  } else if (response.status === 409) {
    text(said, answer.dupe + ": tap again to log it all the same").className = "dupe";
    text($("q-log"), "Log anyway");
    dupeOk = true;
  } else {
    text(said, answer.wrong || "not logged").className = "wrong";
  }
});

const events = new EventSource("/events?token=" + encodeURIComponent(token));
events.onmessage = (message) => {
  const event = JSON.parse(message.data);
  if (event.type === "state") { state = event.state; showAll(); return; }
  if (!state) return;
  if (event.type === "spot") {
    state.spots.unshift(event.spot);
    spotRow(event.spot, true);
    mark(event.spot);
    alertFor(event.spot);
  } else if (event.type === "rotator") {
    state.rotator = event.rotator; showRotator();
  } else if (event.type === "radio") {
    state.radio = event.radio; showRadio();
  } else if (event.type === "cluster") {
    state.cluster = event.cluster; showCluster();
  } else if (event.type === "solar") {
    state.solar = event.solar; showSolar();
  } else if (event.type === "minute") {
    state.utc = event.minute.utc; state.station.sun = event.minute.sun; state.station.sun_times = event.minute.sun_times;
    showStation();
    showMap();
  }
};
