// sprintova.mjs under node, held against sprintova-slips on the same input:
// every figure of one run, and a whole log's answer byte for byte.
//   node --test sprintova_test.mjs   (SPRINTOVA_WEB: the built page's folder,
//                                     SPRINTOVA_SLIPS: the built program)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const web = process.env.SPRINTOVA_WEB;
const slips = process.env.SPRINTOVA_SLIPS;
const data = path.join(here, '..', '..', 'data');
const { estimate, estimateLog, estimateLogRows, joinLogRows, pairs } = await import(pathToFileURL(path.join(web, 'sprintova.mjs')));

function program(args, input) {
  const run = spawnSync(slips, args, { input });
  return { status: run.status, out: run.stdout, err: run.stderr.toString() };
}

function csvRecords(text) {
  return text.trimEnd().split('\n').map((line) => {
    const cells = [];
    let cell = '';
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      const c = line[i];
      if (quoted && c === '"' && line[i + 1] === '"') { cell += '"'; ++i; } else if (c === '"') quoted = !quoted;
      else if (c === ',' && !quoted) { cells.push(cell); cell = ''; } else cell += c;
    }
    cells.push(cell);
    return cells;
  });
}

// The pairs, with figures that estimate, that each window and
// check refuses, and that are no numbers, under both sets of checks.
const runs = [
  ['60-1320', '1.50', '10.00'],
  ['60-1320', '0.95', '10'],
  ['60-1320', '0.98', '6.5'],
  ['60-1320', '2.10', '14.31'],
  ['60-330', '1.41', '3.92'],
  ['60-660', '1.8', '8.05'],
  ['660-1320', '8.05', '12.60'],
  ['660-1320', '6', '12'],
  ['660-1320', '4.281', '6.636'],
  ['60-1320', '1,5', '10'],
  ['60-1320', '1.5', 'ten'],
  ['60-1320', '-1.5', '10'],
  ['60-1320', '1.5', '1e30'],
  ['60-1320', '1.5', '0.5'],
  ['60-1320', '  1.5 ', '10'],
  ['60-330', '3', '3'],
  ['1320-1320mph', '12.5', '110'],
  ['660-660mph', '7.9', '88'],
  ['1320-1320mph', '6.5', '110'],
  ['660-660mph', '7.9', 'fast'],
];

test('one run gives every figure, the miss and the note as sprintova-slips does', async () => {
  for (const checks of ['dialogue', 'model']) {
    for (const [pair, first, second] of runs) {
      const columns = pairs.find((p) => p.name === pair).columns;
      const quote = (t) => `"${t.replaceAll('"', '""')}"`;
      const log = `${columns.join(',')}\n${quote(first)},${quote(second)}\n`;
      const native = program(['--pair', pair, '--checks', checks], log);
      const [header, row] = csvRecords(native.out.toString());
      const cell = (name) => row[header.indexOf(name)];
      const got = await estimate(pair, first, second, { checks });
      const where = `${pair} ${first} ${second} under ${checks}`;
      assert.equal(got.status, cell('status'), where);
      assert.equal(got.note, cell('note'), where);
      const expected = {};
      header.forEach((name, i) => { if (name.startsWith('est_') && row[i] !== '') expected[name] = row[i]; });
      assert.deepEqual(got.figures, expected, where);
      assert.deepEqual(got.miss ? [got.miss.column, got.miss.text] : [],
        cell('fit_miss') ? ['fit_miss', cell('fit_miss')] : [], where);
      assert.equal(got.picture !== null, Object.keys(expected).length > 0, where);
      if (got.picture) assert.match(got.picture, /^<\?xml[^]*<\/svg>\n$/, where);
    }
  }
});

test('a refusal names its rule and the way past it', async () => {
  const windowed = await estimate('60-1320', '0.98', '6.5', { checks: 'dialogue' });
  assert.equal(windowed.refusal.rule, '60 ft window');
  assert.equal(windowed.refusal.wayPast, 'the checks for fast cars take it');
  assert.match(windowed.note, /60 ft time 0\.98 s is outside 1 to 3 s/);
  const fast = await estimate('60-1320', '0.98', '6.5', { checks: 'model' });
  assert.equal(fast.status, 'estimated');
  const edge = await estimate('60-1320', '0.95', '10', { checks: 'model' });
  assert.equal(edge.refusal.rule, 'grid edge');
  assert.equal(edge.refusal.wayPast, "the dialogue's checks take it, with a note");
  const ratio = await estimate('660-1320', '6', '12');
  assert.equal(ratio.refusal.rule, 'ratio window');
  const below = await estimate('60-1320', '-1.5', '10', { checks: 'model' });
  assert.equal(below.refusal.rule, 'times above 0');
  assert.equal(below.refusal.wayPast, null);
});

const mixedLog =
  'date,track,60ft,330ft,1/8,1/8 mph,1000ft,ET,MPH,notes\r\n' +
  '2024-04-06,Santa Pod,1.50,,,,,10.00,,worked example\r\n' +
  '2024-04-06,Santa Pod,2.10,5.95,9.21,77.4,11.9,14.31,96.9,"all increments, lane 2"\r\n' +
  '2024-04-07,York,0.98,,6.0,,,12,,"ratio 2,\r\n60 ft too quick"\r\n' +
  '2024-04-07,York,,,,,10.875,12.8692,106.56,1000 ft and 1/4 only\r\n' +
  '2024-04-08,Avon,1.8x,,,,,13,,typo\r\n' +
  '2024-04-08,Avon,"1,85",,8.1,,,12.7,,decimal comma\r\n' +
  '"2024-04-09","Lane ""B""",1.9,,,,,,,\r\n';

const logs = [
  ['real-slips.csv', readFileSync(path.join(data, 'real-slips.csv')), ','],
  ['real-slips-more.csv', readFileSync(path.join(data, 'real-slips-more.csv')), ','],
  ['mixed.csv', new TextEncoder().encode(mixedLog), ','],
  ['semicolons.csv', new TextEncoder().encode('60ft;ET;name\n1.5;10;caf\u00e9 \u00ff\n2,1;14.31;b\n'), ';'],
  ['latin1.csv', new Uint8Array([...new TextEncoder().encode('60ft,ET,name\n1.5,10,'), 0xe9, 0x0a]), ','],
];
const logOptions = [
  { format: 'csv', pair: 'auto', checks: 'dialogue' },
  { format: 'json', pair: 'auto', checks: 'model' },
  { format: 'csv', pair: '60-1320', checks: 'model' },
];

test("a log's answer and account are sprintova-slips' byte for byte", async () => {
  const options = logOptions;
  for (const [name, bytes, delimiter] of logs) {
    for (const o of options) {
      const native = program(['--format', o.format, '--pair', o.pair, '--checks', o.checks, '-d', delimiter, '-j', '2', '-'], bytes);
      const got = await estimateLog(bytes, { ...o, delimiter, name: '(standard input)', bytes: true });
      const where = `${name} ${JSON.stringify(o)}`;
      assert.equal(got.status, native.status, where);
      assert.deepEqual(Buffer.from(got.answer), native.out, where);
      assert.equal(got.account.map((line) => `sprintova-slips: ${line}\n`).join(''), native.err, where);
    }
  }
  const text = await estimateLog(mixedLog);
  assert.equal(text.answer, program([], mixedLog).out.toString());
  assert.match(text.summaryPicture, /<svg[^]*<\/svg>\n$/);
});

// The bounds of `parts` parts of a log of about `rows` rows, as a page
// that counts its lines makes them: the last to the end.
function bounds(rows, parts) {
  return Array.from({ length: parts }, (_, i) =>
    [Math.floor((i * rows) / parts), i === parts - 1 ? null : Math.floor(((i + 1) * rows) / parts)]);
}

async function inParts(bytes, options, partBounds) {
  const answered = [];
  for (const [first, end] of partBounds) answered.push(await estimateLogRows(bytes, first, end, options));
  return joinLogRows(bytes, answered, options);
}

test('a log answered in parts and joined is the log answered whole, byte for byte', async () => {
  for (const [name, bytes, delimiter] of logs) {
    const rows = new TextDecoder().decode(bytes).split('\n').length - 2;
    // One part; parts as the page makes them; parts of more rows than the
    // log has, and of none; a part beyond the log's rows.
    const splits = [bounds(rows, 1), bounds(rows, 3), bounds(rows, 8), bounds(rows + 5, 2),
      [[0, 1], [1, 1], [1, null]], [[0, rows + 10], [rows + 10, null]]];
    for (const o of logOptions) {
      const whole = await estimateLog(bytes, { ...o, delimiter, bytes: true });
      for (const split of splits) {
        const got = await inParts(bytes, { ...o, delimiter, bytes: true }, split);
        const where = `${name} ${JSON.stringify(o)} ${JSON.stringify(split)}`;
        assert.equal(got.status, whole.status, where);
        assert.deepEqual(got.answer, whole.answer, where);
        assert.deepEqual(got.account, whole.account, where);
        assert.equal(got.summaryPicture, whole.summaryPicture, where);
      }
    }
  }
  // A log of no answer gives its message in parts as well.
  const bad = '60ft,ET\n1.5,10\n"1.6,11\n';
  assert.deepEqual((await inParts(bad, {}, bounds(2, 2))).account, (await estimateLog(bad)).account);
});

test("the join writes the parts' rows as they were handed to it", async () => {
  const log = `60ft,ET\n${'1.5,10\n'.repeat(4)}`;
  const parts = [await estimateLogRows(log, 0, 2), await estimateLogRows(log, 2, null)];
  // The first part's rows marked, byte for byte as long: the join writes
  // them, and answers none of them again.
  const marked = new TextDecoder().decode(parts[0].rows).replaceAll('estimated', 'ESTIMATED');
  parts[0].rows = new TextEncoder().encode(marked);
  const joinedLog = await joinLogRows(log, parts);
  const whole = await estimateLog(log);
  assert.equal(joinedLog.answer.split('ESTIMATED').length - 1, 2);
  assert.equal(joinedLog.answer.replaceAll('ESTIMATED', 'estimated'), whole.answer);
  assert.deepEqual(joinedLog.account, whole.account);
});

test("a part's progress counts its own rows", async () => {
  const told = [];
  const log = `60ft,ET\n${'1.5,10\n'.repeat(30)}`;
  await estimateLogRows(log, 10, 20, { onProgress: (rows) => told.push(rows) });
  assert.equal(Math.max(...told), 10);
  assert.equal(Math.min(...told), 0);
});

test('a log that is no CSV, or has no column to read, gets the message sprintova-slips gives', async () => {
  const bad = [
    '60ft,ET\n1.5,10\n"1.6,11\n',
    'a,b\n1,2\n',
    '',
    '\u0000\u0001\u0002binary\u0000\n\u00ff\u00fe',
    '60ft,ET\n1.5,10,extra,cells\n',
  ];
  for (const log of bad) {
    const native = program(['-'], log);
    const got = await estimateLog(log, { name: '(standard input)' });
    assert.equal(got.status, native.status, JSON.stringify(log));
    assert.equal(got.answer, native.out.toString(), JSON.stringify(log));
    assert.equal(got.account.map((line) => `sprintova-slips: ${line}\n`).join(''), native.err, JSON.stringify(log));
  }
  const named = await estimateLog('60ft,ET\n1.5,10\n"1.6,11\n', { name: 'season.csv' });
  assert.equal(named.status, 2);
  assert.match(named.account[0], /^season\.csv:3: /);
});

test('the rows are told as they are answered', async () => {
  const told = [];
  const log = `60ft,ET\n${'1.5,10\n'.repeat(50)}`;
  await estimateLog(log, { onProgress: (rows) => told.push(rows) });
  assert.equal(told.at(-1), 50);
  assert.deepEqual(told, [...told].sort((a, b) => a - b));
});

test('a name or option the module does not know is refused before anything runs', async () => {
  await assert.rejects(estimate('60-1000', '1', '2'), RangeError);
  await assert.rejects(estimate('60-1320', '1.5', '10', { checks: 'none' }), RangeError);
  await assert.rejects(estimateLog('60ft,ET\n', { format: 'table' }), RangeError);
  await assert.rejects(estimateLog('60ft,ET\n', { delimiter: '|' }), RangeError);
  await assert.rejects(estimateLog('60ft,ET\n', { pair: '60-1000' }), RangeError);
  assert.deepEqual(pairs.map((p) => p.name),
    ['60-330', '60-660', '60-1320', '660-1320', '1320-1320mph', '660-660mph']);
});
