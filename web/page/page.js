// The page: one run typed in, or a log opened, answered through the module
// (sprintova.js, the plain-script form of sprintova.mjs) on this device.
'use strict';

(() => {
  const S = globalThis.Sprintova;
  const $ = (id) => document.getElementById(id);

  // The most a log may hold here: the module holds the log, its cells and
  // its answer in memory at once. sprintova-slips takes any size.
  const kMostLogBytes = 64 * 1024 * 1024;
  // Rows of a log's answer shown in the page; the download has them all.
  const kRowsShown = 200;

  const marks = [
    ['60 ft', 'est_60ft', 'est_60ft_mph', null],
    ['330 ft', 'est_330ft', 'est_330ft_mph', null],
    ['1/8 mile', 'est_660ft', 'est_660ft_mph', 'est_660ft_trap'],
    ['1000 ft', 'est_1000ft', 'est_1000ft_mph', null],
    ['1/4 mile', 'est_1320ft', 'est_1320ft_mph', 'est_1320ft_trap'],
  ];
  const fromRest = [15, 30, 45, 60, 75, 90, 100, 110, 125, 140];

  function element(tag, text, className) {
    const e = document.createElement(tag);
    if (text !== undefined && text !== null) e.textContent = text;
    if (className) e.className = className;
    return e;
  }

  function table(caption, header, rows, className) {
    const t = element('table', null, className);
    t.append(element('caption', caption));
    const head = element('tr');
    for (const h of header) {
      const th = element('th', h);
      th.scope = 'col';
      head.append(th);
    }
    t.append(head);
    for (const row of rows) {
      const tr = element('tr');
      row.forEach((cell, i) => {
        const td = element(i === 0 ? 'th' : 'td', cell);
        if (i === 0) td.scope = 'row';
        td.dataset.label = header[i];
        tr.append(td);
      });
      t.append(tr);
    }
    return t;
  }

  function showPicture(holder, svg, label) {
    holder.replaceChildren();
    if (!svg) return;
    const figure = element('figure');
    figure.setAttribute('role', 'img');
    figure.setAttribute('aria-label', label);
    figure.style.margin = '0';
    // The SVG is the module's own drawing, every text in it escaped.
    figure.innerHTML = svg.replace(/^<\?xml[^>]*>\s*/, '');
    holder.append(figure);
    // On a phone the picture is scaled to the screen: its own page shows it
    // at full size, to zoom and scroll.
    if (holder.dataset.url) URL.revokeObjectURL(holder.dataset.url);
    holder.dataset.url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    const link = element('a', 'The picture at full size');
    link.href = holder.dataset.url;
    link.target = '_blank';
    link.className = 'full-size';
    holder.append(link);
  }

  // ---- one run ----------------------------------------------------------

  const pairSelect = $('pair');
  for (const pair of S.pairs) {
    pairSelect.append(new Option(`${pair.first} and ${pair.second}`, pair.name));
    $('log-pair').append(new Option(`${pair.first} and ${pair.second}`, pair.name));
  }
  $('log-pair').prepend(new Option('the first the row has (auto)', 'auto'));
  $('log-pair').value = 'auto';
  pairSelect.value = '60-1320';

  function chosenPair() {
    return S.pairs.find((p) => p.name === pairSelect.value);
  }

  function labelFields() {
    const pair = chosenPair();
    $('first-label').textContent = `${pair.first} time (s)`;
    $('second-label').textContent = pair.unit === 'mph' ? `${pair.second} speed (mph)`
      : `${pair.second} time (s)`;
  }
  pairSelect.addEventListener('change', labelFields);
  labelFields();

  function clearRunMessages() {
    for (const id of ['first-message', 'second-message', 'run-message']) $(id).textContent = '';
    $('first').removeAttribute('aria-invalid');
    $('second').removeAttribute('aria-invalid');
  }

  function fieldMessage(field, text) {
    $(`${field}-message`).textContent = text;
    $(field).setAttribute('aria-invalid', 'true');
  }

  // A cell that is no number: the note names the column, which names the field.
  function badInputMessages(pair, note) {
    const columns = pair.columns.map((key) => `"${key}"`);
    let placed = false;
    for (const part of note.split('; ')) {
      const field = part.startsWith(`column ${columns[0]}`) ? 'first'
        : part.startsWith(`column ${columns[1]}`) ? 'second' : null;
      if (!field) continue;
      let text = part.replace(/^column "[^"]*": /, '');
      if (/\d,\d/.test($(field).value)) text += '; write the decimal point as a point, 1.5 for 1,5';
      fieldMessage(field, text);
      placed = true;
    }
    if (!placed) $('run-message').textContent = note;
  }

  function showRun(pair, result) {
    $('run-result').hidden = false;
    const status = $('run-status');
    status.className = result.status === 'estimated' ? '' : 'refused';
    const figuresHolder = $('run-figures');
    figuresHolder.replaceChildren();
    if (result.status === 'refused') {
      const way = result.refusal && result.refusal.wayPast ? `; ${result.refusal.wayPast}` : '';
      const why = result.note.replace(/^[^:]*: /, '');
      status.textContent = `Refused by the ${why}${way}.`;
      $('run-message').textContent = status.textContent;
    } else if (result.status === 'bad input') {
      status.textContent = 'Not estimated: a time is no number.';
      badInputMessages(pair, result.note);
    } else if (result.status === 'missing') {
      status.textContent = `Not estimated: ${result.note}`;
    } else if (Object.keys(result.figures).length === 0) {
      status.textContent = 'Estimated, but the run reaches none of the marks: nothing to show.';
    } else {
      status.textContent = pair.unit === 'mph'
        ? `Estimated from the ${pair.first} time and trap speed.`
        : `Estimated from the ${pair.first} and ${pair.second} times.`;
    }
    showPicture($('run-picture'), result.picture, `The run: distance and speed over time, estimated from the ${pair.first} and ${pair.second} times`);
    if (result.status !== 'estimated' || Object.keys(result.figures).length === 0) return;
    const f = result.figures;
    const cell = (key) => (key && f[key] !== undefined ? f[key] : '');
    figuresHolder.append(table('At the marks', ['Mark', 'Time (s)', 'Speed (mph)', 'Trap (mph)'],
      marks.map(([name, time, mph, trap]) => [name, cell(time), cell(mph), cell(trap)])));
    figuresHolder.append(table('From rest', ['To', 'Time (s)'],
      fromRest.map((mph) => [`${mph} mph`, cell(`est_0_${mph}`) || 'not reached'])));
    const more = [['G at 60 mph', cell('est_g60')], ['1/4 to 1/8 mile time', cell('est_ratio')]];
    if (result.miss) more.push([`Fit's miss (${result.miss.unit})`, result.miss.text]);
    if (result.note) more.push(['Note', result.note]);
    figuresHolder.append(table('The fit', ['', ''], more));
    figuresHolder.lastChild.querySelector('tr').remove();  // no header row for two cells
  }

  async function runOnce() {
    clearRunMessages();
    const pair = chosenPair();
    let empty = false;
    for (const [field, mark] of [['first', pair.first], ['second', pair.second]]) {
      if ($(field).value.trim() === '') {
        fieldMessage(field, `Type the ${mark} time, in seconds.`);
        empty = true;
      }
    }
    if (empty) return null;
    const checks = document.querySelector('input[name="checks"]:checked').value;
    try {
      const result = await S.estimate(pair.name, $('first').value.trim(), $('second').value.trim(), { checks });
      showRun(pair, result);
      return result;
    } catch (error) {
      $('run-message').textContent = `Not estimated: ${error.message}`;
      return null;
    }
  }

  $('run-form').addEventListener('submit', (event) => {
    event.preventDefault();
    runOnce();
  });

  // ---- a log ------------------------------------------------------------

  let chosenFile = null;
  let running = null;
  let downloadUrl = null;

  function logMessage(text) {
    $('log-message').textContent = text;
    if (text) $('log-file').setAttribute('aria-invalid', 'true');
    else $('log-file').removeAttribute('aria-invalid');
  }

  function chooseFile(file) {
    chosenFile = file || null;
    logMessage('');
    if (chosenFile && chosenFile.size > kMostLogBytes)
      logMessage(`${chosenFile.name} holds ${(chosenFile.size / 1048576).toFixed(1)} MB; the page takes logs of up to 64 MB. sprintova-slips takes any size.`);
  }

  $('log-file').addEventListener('change', () => chooseFile($('log-file').files[0]));
  const drop = $('drop');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('over');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('over'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('over');
    if (event.dataTransfer.files.length) chooseFile(event.dataTransfer.files[0]);
  });

  // A JSON log (an array of passes, each an object of its fields) becomes
  // the CSV log of the same fields, its header in the order they first come.
  function jsonLogAsCsv(text, delimiter) {
    let passes;
    try {
      passes = JSON.parse(text);
    } catch (error) {
      return { error: `the JSON cannot be read: ${error.message}` };
    }
    if (!Array.isArray(passes) || !passes.every((p) => p && typeof p === 'object' && !Array.isArray(p)))
      return { error: 'a JSON log is an array of passes, each an object of its fields' };
    const header = [];
    for (const pass of passes) for (const key of Object.keys(pass)) if (!header.includes(key)) header.push(key);
    const quoted = (value) => {
      const cell = value === null || value === undefined ? '' : String(value);
      return /["\n\r]/.test(cell) || cell.includes(delimiter) ? `"${cell.replaceAll('"', '""')}"` : cell;
    };
    const lines = [header.map(quoted).join(delimiter)];
    for (const pass of passes) lines.push(header.map((key) => quoted(pass[key])).join(delimiter));
    return { csv: new TextEncoder().encode(`${lines.join('\n')}\n`) };
  }

  const shownColumns = ['pair', 'status', 'est_60ft', 'est_330ft', 'est_660ft', 'est_1000ft', 'est_1320ft',
    'est_660ft_trap', 'est_1320ft_trap', 'note'];

  function showLogTable(answerText, format, delimiter, rows) {
    let records;
    if (format === 'json') {
      records = JSON.parse(answerText).slice(0, kRowsShown).map((row) => ({ ...row.estimates, ...row }));
    } else {
      const [header, ...cells] = S.csvRecords(answerText, delimiter, kRowsShown + 1);
      records = cells.slice(0, kRowsShown).map((r) => Object.fromEntries(header.map((h, i) => [h, r[i]])));
    }
    const holder = $('log-table');
    holder.replaceChildren();
    const t = table('The answer', ['Row', ...shownColumns.map((c) => c.replace(/^est_/, ''))],
      records.map((record, i) => [String(i + 1), ...shownColumns.map((c) => (record[c] === undefined ? '' : String(record[c])))]),
      'rows');
    for (const tr of t.querySelectorAll('tr')) if (tr.lastChild.tagName === 'TD') tr.lastChild.className = 'note';
    holder.append(t);
    $('log-shown').textContent = rows > kRowsShown
      ? `The first ${kRowsShown} of ${rows} rows are shown; the download holds them all.`
      : '';
  }

  function showLog(result, options, fileName) {
    $('log-result').hidden = false;
    $('log-account').replaceChildren(...result.account.map((line) => element('li', line)));
    if (result.status === 2) {
      logMessage(result.account.join(' '));
      $('log-download').hidden = true;
      $('log-table').replaceChildren();
      $('log-shown').textContent = '';
      showPicture($('log-picture'), null);
      return;
    }
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    const type = options.format === 'json' ? 'application/json' : 'text/csv';
    downloadUrl = URL.createObjectURL(new Blob([result.answer], { type }));
    const link = $('log-download');
    link.hidden = false;
    link.href = downloadUrl;
    link.download = `${fileName.replace(/\.[^.]*$/, '') || 'log'}-answer.${options.format}`;
    const answerText = new TextDecoder().decode(result.answer);
    const rows = Number((result.account[0] || '').split(' ')[0]) || 0;
    showLogTable(answerText, options.format, options.delimiter, rows);
    showPicture($('log-picture'), result.summaryPicture, 'The errors of the log, row by row');
  }

  function finishRun() {
    $('log-progress').hidden = true;
    $('log-run').disabled = false;
    running = null;
  }

  // The workers a log's rows are spread over: one a processor, as
  // sprintova-slips takes them, up to a few, since each holds the log and
  // an engine of its own; and for a long log no more than keep within
  // some memory, each worker holding about four times the log (its copy,
  // the engine's, the cells' index and its part of the answer).
  const kMostWorkers = 8;
  const kSpreadBytes = 512 * 1024 * 1024;
  let workers = [];

  function stopWorkers() {
    for (const w of workers) w.terminate();
    workers = [];
  }

  // The workers for a log of `rows` rows in `size` bytes, started once and
  // kept; none where the page may start none (opened from a folder).
  function workersFor(rows, size) {
    if (location.protocol === 'file:' || typeof Worker !== 'function') return [];
    const wanted = Math.max(1, Math.min(kMostWorkers, navigator.hardwareConcurrency || 1, rows,
      Math.floor(kSpreadBytes / Math.max(1, 4 * size))));
    try {
      while (workers.length < wanted) workers.push(new Worker('log-worker.js'));
    } catch (error) {
      if (!workers.length) return [];
    }
    return workers.slice(0, wanted);
  }

  // Answers the log in workers where the page may start them (served over
  // HTTP): its rows in as many parts as there are workers, answered at
  // once, then joined in order by the first worker, so that the answer is
  // the one of the log answered whole. Opened from a folder, the browser
  // starts none, and the log is answered here.
  function answer(bytes, options, rowsExpected) {
    return new Promise((resolve, reject) => {
      const team = workersFor(rowsExpected, bytes.length);
      if (!team.length) {
        setTimeout(() => S.estimateLog(bytes, { ...options, bytes: true }).then(resolve, reject), 30);
        return;
      }
      running = { reject };
      const bounds = team.map((_, i) => [Math.floor((i * rowsExpected) / team.length),
        i === team.length - 1 ? null : Math.floor(((i + 1) * rowsExpected) / team.length)]);
      const done = team.map(() => 0);
      const showDone = () => {
        $('log-bar').value = Math.min(1, done.reduce((a, b) => a + b, 0) / Math.max(1, rowsExpected));
      };
      const answered = [];
      let left = team.length;
      team.forEach((w, i) => {
        w.onmessage = ({ data }) => {
          if (data.progress !== undefined) {
            done[i] = data.progress;
            showDone();
          } else if (data.part) {
            answered[i] = data.part;
            done[i] = (bounds[i][1] ?? rowsExpected) - bounds[i][0];
            showDone();
            if (--left === 0) {
              team[0].postMessage({ bytes, options, join: answered },
                answered.flatMap((p) => [p.rows.buffer, p.tallies.buffer]));
            }
          } else if (data.result) {
            resolve(data.result);
          } else {
            // The other workers are stopped too, so that no part of this
            // log reaches the next one's answer.
            stopWorkers();
            reject(new Error(data.failure));
          }
        };
        w.onerror = (event) => {
          stopWorkers();
          reject(new Error(event.message || 'the worker stopped'));
        };
        w.postMessage(team.length === 1 ? { bytes, options } : { bytes, options, part: bounds[i] });
      });
    });
  }

  $('log-cancel').addEventListener('click', () => {
    if (!running) return;
    stopWorkers();
    running.reject(new Error('Cancelled: nothing was answered.'));
  });

  $('log-form').addEventListener('submit', async (event) => {
    event.preventDefault();
    if (running) return;
    if (!chosenFile) {
      logMessage('Choose a log file first.');
      return;
    }
    if (chosenFile.size > kMostLogBytes) return;
    logMessage('');
    const options = {
      format: $('log-format').value,
      pair: $('log-pair').value,
      checks: $('log-checks').value,
      delimiter: $('log-delimiter').value,
      name: chosenFile.name,
    };
    let bytes = new Uint8Array(await chosenFile.arrayBuffer());
    const start = bytes.subarray(0, 64).findIndex((b) => b !== 0x20 && b !== 0x09 && b !== 0x0a && b !== 0x0d && b !== 0xef && b !== 0xbb && b !== 0xbf);
    if (start >= 0 && (bytes[start] === 0x5b || bytes[start] === 0x7b)) {
      const converted = jsonLogAsCsv(new TextDecoder().decode(bytes), options.delimiter);
      if (converted.error) {
        logMessage(`${chosenFile.name}: ${converted.error}`);
        return;
      }
      bytes = converted.csv;
    }
    let lines = 0;
    for (let i = 0; i < bytes.length; ++i) if (bytes[i] === 0x0a) ++lines;
    $('log-progress').hidden = false;
    $('log-bar').value = 0;
    $('log-run').disabled = true;
    running = running || { reject: () => {} };
    try {
      const result = await answer(bytes, options, Math.max(1, lines - 1));
      showLog(result, options, chosenFile.name);
    } catch (error) {
      logMessage(error.message);
    } finally {
      finishRun();
    }
  });

  // ---- start --------------------------------------------------------------

  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('service-worker.js').catch(() => {});

  // The example run answered as soon as the page opens.
  $('first').value = '1.50';
  $('second').value = '10.00';
  runOnce().then(() => {
    globalThis.sprintovaFirstResult = performance.now();
  });
})();
