// The desk in a real browser: headless Chromium (Debian's, on PATH) driven
// through the DevTools protocol by puppeteer-core, against a stand-in DX
// cluster node, Hamlib's dummy rotator (rotctld -m 1) and dummy rig
// (rigctld -m 1), each on a free loopback port and stopped by its process
// id. A spot appears in the list and on the map; Turn turns the dummy
// rotator and the wedge follows; Tune sets the dummy rig; a spot logged
// from its row is worked at once; a comment that looks like markup stays
// text. Exit status 77 (skipped) without Chromium,
// rotctld or rigctld.
//
//   node desk_browser_test.js BEAMHEADING [SCREENSHOT.png]
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");

const program = path.resolve(process.argv[2] || "");
const screenshot = process.argv[3];
const which = (name) => { try { return execFileSync("sh", ["-c", "command -v " + name]).toString().trim(); }
                          catch { return ""; } };
const chromium = process.env.CHROMIUM || which("chromium") || which("chromium-browser");
if (!chromium || !which("rotctld") || !which("rigctld")) { console.log("skipped: chromium, rotctld or rigctld missing"); process.exit(77); }
let puppeteer;
try { puppeteer = require("puppeteer-core"); } catch { console.log("skipped: npm install in tests/desk first"); process.exit(77); }

const children = [];
const stopAll = () => { for (const child of children) { try { process.kill(child.pid, "SIGTERM"); } catch {} } };
// The desk's folder and the browser's profile, gone when the test ends, passed or failed.
const scratch = [];
const scratchFolder = (prefix) => { const made = fs.mkdtempSync(path.join(os.tmpdir(), prefix)); scratch.push(made); return made; };
process.on("exit", () => { stopAll(); for (const made of scratch) fs.rmSync(made, { recursive: true, force: true }); });
const fail = (why) => { console.error("FAIL: " + why); stopAll(); process.exit(1); };
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const freePort = () => new Promise((done) => { const s = net.createServer(); s.listen(0, "127.0.0.1", () => {
  const port = s.address().port; s.close(() => done(port)); }); });
// What a Hamlib daemon answers its own client, line by line; null while it
// can't be asked (a daemon busy with the desk's connection, on a slow build).
const askDaemon = (client, port, words) => {
  try { return execFileSync(client, ["-m", "2", "-r", "127.0.0.1:" + port, ...words], { stdio: ["ignore", "pipe", "ignore"] })
    .toString().split("\n").map((line) => line.trim()); } catch { return null; }
};
async function until(what, test, seconds = 20) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) if (await test()) return;
  fail(typeof what === "function" ? await what() : what);
}

(async () => {
  const folder = scratchFolder("beamheading-desk-");
  fs.writeFileSync(path.join(folder, "station.dat"), "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
  // Japan confirmed on 20 m CW: its spot is "confirmed", the Falklands' a new one.
  fs.writeFileSync(path.join(folder, "log.adi"), "<EOH><CALL:6>JA7AAA<BAND:3>20m<MODE:2>CW<QSL_RCVD:1>Y<EOR>");
  // The stand-in node: the login prompt, then the spots the test sends.
  let nodeClient = null;
  const node = net.createServer((socket) => { socket.write("Welcome\r\nPlease enter your call: ");
    socket.once("data", () => { nodeClient = socket; }); socket.on("error", () => {}); });
  await new Promise((done) => node.listen(0, "127.0.0.1", done));
  const [rotatorPort, rigPort, deskPort] = [await freePort(), await freePort(), await freePort()];
  children.push(spawn("rotctld", ["-m", "1", "-T", "127.0.0.1", "-t", String(rotatorPort)], { stdio: "ignore" }));
  children.push(spawn("rigctld", ["-m", "1", "-T", "127.0.0.1", "-t", String(rigPort)], { stdio: "ignore" }));
  // Each daemon ready once it takes a connection.
  const answers = (port) => new Promise((done) => { const s = net.connect(port, "127.0.0.1", () => { s.destroy();
    done(true); }); s.on("error", () => done(false)); });
  await until("the dummy rotator listens", () => answers(rotatorPort));
  await until("the dummy rig listens", () => answers(rigPort));
  // Under libfaketime (.ci/run's other moments) the desk keeps the real
  // steady clock, as in the tests in C++ (see tests/CMakeLists.txt).
  const desk = spawn(program, ["desk", "127.0.0.1:" + node.address().port, "--rotator=127.0.0.1:" + rotatorPort,
    "--rig=127.0.0.1:" + rigPort, "--listen=127.0.0.1:" + deskPort, "--watch=VP8",
    "--log=log.adi"],
    { cwd: folder, env: { ...process.env, FAKETIME_DONT_FAKE_MONOTONIC: "1" } });
  children.push(desk);
  let said = "", errors = "";
  desk.stdout.on("data", (bytes) => { said += bytes; });
  desk.stderr.on("data", (bytes) => { errors += bytes; });
  await until("the desk says where it is: " + errors, () => said.includes("http://127.0.0.1:" + deskPort + "/"));
  await until("the node sees the login", () => nodeClient !== null);

  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, args,
                                           userDataDir: scratchFolder("beamheading-chromium-") });
  try {
    // Notifications allowed, and each one shown recorded.
    await browser.defaultBrowserContext().overridePermissions("http://127.0.0.1:" + deskPort, ["notifications"]);
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
      window.shownNotifications = [];
      window.Notification = class { constructor(title) { window.shownNotifications.push(title); }
        static get permission() { return "granted"; } static requestPermission() { return Promise.resolve("granted"); } };
    });
    await page.setViewport({ width: 1280, height: 800 });
    const dialogs = [];
    page.on("dialog", async (dialog) => { dialogs.push(dialog.message()); await dialog.dismiss(); });
    await page.goto("http://127.0.0.1:" + deskPort + "/", { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => document.querySelector("#rotator").textContent.includes("points at"));
    await page.click("#notify");
    // A spot: in the list, and on the map.
    nodeClient.write("DX de W3LPL:     14025.0  JA1ABC       CQ NA <img src=x onerror=alert(1)>   1234Z\r\n");
    nodeClient.write("DX de DL1ABC:    14195.0  VP8LP        SSB 59 up 5                    1236Z\r\n");
    await page.waitForFunction(() => document.querySelectorAll("#spotrows tr").length === 2);
    const first = await page.$eval("#spotrows tr", (row) => row.textContent);
    if (!first.includes("VP8LP") || !first.includes("Falkland Islands")) fail("the newest spot first: " + first);
    if ((await page.$$("#marks circle")).length !== 2) fail("a mark on the map for each spot");
    const shown = await page.evaluate(() => window.shownNotifications);
    if (shown.length !== 1 || shown[0] !== "VP8LP, watched") fail("the watched spot's notification: " + JSON.stringify(shown));
    if (!first.includes("\u2605")) fail("the watched spot unmarked: " + first);
    // Each row coloured by what it is to the log, with the legend.
    const colours = await page.evaluate(() => [...document.querySelectorAll("#spotrows tr")].map((row) =>
      row.dataset.call + " " + row.className.split(" ")[0] + " " +
      getComputedStyle(row.querySelector(".status")).backgroundColor));
    if (colours.join("; ") !== "VP8LP spot-new-one rgb(179, 38, 30); JA1ABC spot-confirmed rgb(46, 125, 79)") {
      fail("the rows' colours: " + colours.join("; "));
    }
    if (!(await page.$eval("#legend", (span) => span.textContent)).includes("new band")) fail("no legend");
    if ((await page.$$("#spotrows img")).length !== 0 || dialogs.length) fail("a spot's text became markup");
    // Turn to JA1ABC (323.0): the dummy rotator turns, and the wedge with it.
    const wedgeBefore = await page.$eval("#wedge", (wedge) => wedge.getAttribute("d"));
    await page.evaluate(() => [...document.querySelectorAll("#spotrows tr")]
      .find((row) => row.dataset.call === "JA1ABC").querySelector("button").click());
    const rotatorAt = () => { const answer = askDaemon("rotctl", rotatorPort, ["p"]); return answer ? parseFloat(answer[0]) : NaN; };
    await until("the dummy rotator turns to 323", () => Math.abs((rotatorAt() - 323 + 540) % 360 - 180) < 3, 60);
    await page.waitForFunction((before) => document.querySelector("#wedge").getAttribute("d") !== before, {}, wedgeBefore);
    await page.waitForFunction(() => /points at 32[0-9]\./.test(document.querySelector("#rotator").textContent),
      { timeout: 30000 });
    // A tap on the map offers the bearing there, and turns nothing.
    const box = await page.$eval("#overlay", (svg) => { const b = svg.getBoundingClientRect();
      return { x: b.left, y: b.top, w: b.width, h: b.height }; });
    await page.mouse.click(box.x + box.w * 0.75, box.y + box.h * 0.5);  // due east of the station
    const aimed = await page.$eval("#aimed", (div) => div.textContent);
    if (!/^Bearing (8[5-9]|9[0-5])\.\d\u00b0 Turn to (8[5-9]|9[0-5])\u00b0$/.test(aimed)) fail("the map's tap offers: " + aimed);
    if ((await page.$eval("#rotator", (div) => div.textContent)).includes("turning to 9")) fail("the tap turned the beam");
    // The shack's screen: the spots beside the map, room for fifteen rows and more.
    const wide = await page.evaluate(() => {
      const chart = document.querySelector("#chart").getBoundingClientRect();
      const list = document.querySelector("#spotlist").getBoundingClientRect();
      const spots = document.querySelector("#spots").getBoundingClientRect();
      const head = document.querySelector("#spots thead").getBoundingClientRect();
      const row = document.querySelector("#spotrows tr").getBoundingClientRect();
      const cut = [...document.querySelectorAll("#spotrows button")].filter((b) => b.getBoundingClientRect().right > spots.right);
      return { beside: list.left >= chart.right, rows: Math.floor((Math.min(spots.bottom, innerHeight) - head.bottom) / row.height),
               rowHeight: row.height, wider: document.documentElement.scrollWidth - innerWidth, cut: cut.length,
               lookupShown: document.querySelector("#query").getBoundingClientRect().bottom <= innerHeight };
    });
    if (!wide.beside || wide.rows < 15 || wide.wider > 0 || wide.cut || !wide.lookupShown) {
      fail("at 1280x800: " + JSON.stringify(wide));
    }
    // Tune to VP8LP by a tap on its row: the dummy rig on 14195 kHz, USB.
    await page.evaluate(() => [...document.querySelectorAll("#spotrows tr")]
      .find((row) => row.dataset.call === "VP8LP").querySelector("td").click());
    await until("the dummy rig tuned", () => {
      const answer = askDaemon("rigctl", rigPort, ["f", "m"]);
      return answer !== null && answer[0] === "14195000" && answer[1] === "USB";
    });
    // Its comment says "up 5": the rig transmits apart, on VFO B.
    let split = null;
    await until(() => "the rig is not split: " + JSON.stringify(split),
      () => (split = askDaemon("rigctl", rigPort, ["s"])) !== null && split[0] === "1" && split[1] === "VFOB");
    // Its transmit frequency, asked of the daemon in its own words.
    const transmits = await new Promise((done) => { const s = net.connect(rigPort, "127.0.0.1", () => s.write("i\n"));
      let got = ""; s.on("data", (bytes) => { got += bytes; if (got.includes("\n")) { s.destroy(); done(got.trim()); } }); });
    if (transmits !== "14200000") fail("the rig transmits on " + transmits + ", not 14200000");
    const splitShown = await page.evaluate(() => [...document.querySelectorAll("#spotrows tr")]
      .find((row) => row.dataset.call === "VP8LP").textContent);
    if (!splitShown.includes("14200.0") || !splitShown.includes("59 up 5")) fail("the row shows no split: " + splitShown);
    const radioText = () => page.$eval("#radio", (div) => div.textContent);
    await until(async () => "the page shows the rig tuned, not " + (await radioText()) + "; the desk said " + errors,
      async () => (await radioText()).includes("14195.0 kHz USB"), 30);
    // Log VP8LP from its row: the form filled from the spot, the QSO in the
    // log, and its row and mark a new one no more.
    await page.evaluate(() => [...[...document.querySelectorAll("#spotrows tr")]
      .find((row) => row.dataset.call === "VP8LP").querySelectorAll("button")].find((b) => b.textContent === "Log").click());
    const form = await page.evaluate(() => ["q-call", "q-khz", "q-mode", "logfile"].map((id) =>
      document.getElementById(id).value ?? document.getElementById(id).textContent));
    if (form.join("|") !== "VP8LP|14195.0|SSB|to log.adi") fail("the QSO's form: " + form.join("|"));
    if (screenshot) await page.screenshot({ path: screenshot.replace(/\.png$/, "-log.png") });
    await page.click("#q-log");
    await page.waitForFunction(() => document.querySelector("#logsaid").textContent.startsWith("Logged VP8LP"));
    await page.waitForFunction(() => [...document.querySelectorAll("#spotrows tr")]
      .find((row) => row.dataset.call === "VP8LP").className.startsWith("spot-worked"));
    const markFill = await page.$eval('#marks circle[data-call="VP8LP"]', (dot) => dot.getAttribute("fill"));
    if (markFill !== "#5b6b7d") fail("VP8LP's mark after the QSO: " + markFill);
    const logged = fs.readFileSync(path.join(folder, "log.adi"), "utf8");
    if (!/<CALL:5>VP8LP <QSO_DATE:8>\d{8} <TIME_ON:6>\d{6} <BAND:3>20m <FREQ:6>14.195 <MODE:3>SSB <RST_SENT:2>59 /.test(logged)) {
      fail("the QSO in the log: " + logged);
    }
    // Logged again at once: a duplicate, said, written on the second tap only.
    await page.evaluate(() => [...[...document.querySelectorAll("#spotrows tr")]
      .find((row) => row.dataset.call === "VP8LP").querySelectorAll("button")].find((b) => b.textContent === "Log").click());
    await page.click("#q-log");
    await page.waitForFunction(() => document.querySelector("#logsaid").className === "dupe");
    if (fs.readFileSync(path.join(folder, "log.adi"), "utf8") !== logged) fail("a duplicate written before it was confirmed");
    await page.click("#q-log");
    await page.waitForFunction(() => document.querySelector("#logsaid").textContent.startsWith("Logged VP8LP"));
    await page.waitForFunction(() => !document.querySelector("#logqso").open);
    // A call the box finds can be logged too: the form takes its call.
    await page.$eval("#query", (input) => { input.value = "vk6abc"; });
    await page.click("#ask button");
    await page.waitForFunction(() => [...document.querySelectorAll("#answer button")].some((b) => b.textContent === "Log"));
    await page.evaluate(() => [...document.querySelectorAll("#answer button")].find((b) => b.textContent === "Log").click());
    const boxCall = await page.$eval("#q-call", (input) => input.value);
    if (boxCall !== "VK6ABC") fail("the box's Log fills the form with " + boxCall);
    await page.click("#q-cancel");
    // A phone's width: the page still reads.
    if (screenshot) await page.screenshot({ path: screenshot });
    await page.setViewport({ width: 390, height: 844 });
    await page.waitForFunction(() => document.querySelector("#map").getAttribute("src").includes("names=large"));
    const phone = await page.evaluate(() => {
      const outside = [...document.querySelectorAll("body *")].filter((element) => {
        const box = element.getBoundingClientRect();
        return box.width > 0 && box.right > innerWidth + 0.5;
      }).map((element) => element.tagName + "#" + element.id + "." + element.className);
      // Each row's call, band, status and heading readable, its buttons within reach.
      const unreadable = [...document.querySelectorAll("#spotrows tr")].flatMap((row) =>
        [...row.cells].filter((td, i) => [2, 4, 6, 11].includes(i) && (td.offsetParent === null ||
          td.getBoundingClientRect().right > innerWidth)).map((td) => row.dataset.call + " cell " + td.cellIndex));
      return { outside, unreadable, page: parseFloat(getComputedStyle(document.body).fontSize) };
    });
    if (phone.outside.length || phone.unreadable.length) fail("at 390 px: " + JSON.stringify(phone));
    // Stop stays in view however far the page is scrolled.
    await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
    const stopTop = await page.$eval("#stop", (b) => b.getBoundingClientRect().top);
    if (stopTop < 0 || stopTop > 844) fail("Stop out of view at the page's end: " + stopTop);
    await page.evaluate(() => window.scrollTo(0, 0));
    if (screenshot) await page.screenshot({ path: screenshot.replace(/\.png$/, "-phone.png"), fullPage: true });
  } finally {
    await browser.close();
  }
  // Ctrl-C: the desk ends by the signal.
  process.kill(desk.pid, "SIGINT");
  const [code, signal] = await new Promise((done) => desk.on("exit", (c, s) => done([c, s])));
  if (signal !== "SIGINT") fail("the desk ended by " + signal + " / " + code + ": " + errors);
  console.log("the desk in Chromium: spots listed and mapped, the rotator turned, the rig tuned, text kept text");
  node.close();
  stopAll();
  process.exit(0);
})().catch((error) => fail(error.stack || String(error)));
