// The QSOs qso logs, read back by an independent ADIF reader:
// adif-parser-ts (npm install in tests/logbook). That reader takes a
// field's length as a count of the text's UTF-16 units, not bytes, so the
// log is handed to it as bytes, one unit a byte (latin1), and each value it
// gives is decoded from UTF-8 again: that is how a reader that counts bytes,
// as ADIF says, reads the file. Every field must be what was logged.
// Exit status 77 (skipped) without the package.
//
//   node read_back_test.js BEAMHEADING
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");

let AdifParser;
try { ({ AdifParser } = require("adif-parser-ts")); } catch { console.log("skipped: npm install in tests/logbook first"); process.exit(77); }

const program = path.resolve(process.argv[2] || "");
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "beamheading-read-back-"));
const run = (...words) => execFileSync(program, words, { cwd: folder, stdio: ["ignore", "pipe", "pipe"] }).toString();
run("station", "G4ABC", "IO91wm");

// Each QSO as typed, and the fields its record must hold.
const qsos = [
  { words: ["JA1ABC", "--khz=14025.5", "--mode=CW", "--at=2027-01-04T12:34Z"],
    fields: { CALL: "JA1ABC", QSO_DATE: "20270104", TIME_ON: "123400", BAND: "20m", FREQ: "14.0255", MODE: "CW",
              RST_SENT: "599", RST_RCVD: "599", STATION_CALLSIGN: "G4ABC", MY_GRIDSQUARE: "IO91wm" } },
  { words: ["VK6AA", "--khz=7047.5", "--mode=ft4", "--at=2027-01-04T13:00Z", "--rcvd=-03"],
    fields: { CALL: "VK6AA", BAND: "40m", FREQ: "7.0475", MODE: "MFSK", SUBMODE: "FT4", RST_SENT: "-10",
              RST_RCVD: "-03", CQZ: "29", ITUZ: "58" } },
  { words: ["EA8XYZ", "--band=15m", "--mode=USB", "--at=2027-01-04T14:00Z", "--comment=José, tnx <EOR> 73 ☺"],
    fields: { CALL: "EA8XYZ", BAND: "15m", MODE: "SSB", SUBMODE: "USB", RST_SENT: "59", COMMENT: "José, tnx <EOR> 73 ☺" } },
  { words: ["W1AW/6", "--khz=3525", "--mode=RTTY", "--at=2027-01-04T15:00Z", "--sent=579"],
    fields: { CALL: "W1AW/6", BAND: "80m", MODE: "RTTY", RST_SENT: "579", DXCC: "291" } },
];
for (const qso of qsos) run("qso", ...qso.words);

const bytes = fs.readFileSync(path.join(folder, "log.adi"));
const read = AdifParser.parseAdi(bytes.toString("latin1"));
const failures = [];
if (!read.header || read.header.adif_ver !== "3.1.4" || read.header.programid !== "beamheading") {
  failures.push("the header: " + JSON.stringify(read.header));
}
if (read.records.length !== qsos.length) failures.push(read.records.length + " records of " + qsos.length);
read.records.forEach((record, i) => {
  for (const [name, value] of Object.entries(qsos[i].fields)) {
    const got = record[name.toLowerCase()];
    const text = got === undefined ? undefined : Buffer.from(got, "latin1").toString("utf8");
    if (text !== value) failures.push("record " + (i + 1) + " " + name + ": " + JSON.stringify(text) + ", not " + JSON.stringify(value));
  }
});
fs.rmSync(folder, { recursive: true, force: true });
for (const failure of failures) console.error("FAIL: " + failure);
process.exit(failures.length ? 1 : 0);
