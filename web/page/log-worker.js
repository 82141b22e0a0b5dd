// Answers a log away from the page, so that the page stays responsive
// however long the log is: the whole log, or one part of its rows, or the
// whole log from the parts' rows joined in order. The page ends the workers
// to cancel.
importScripts('sprintova-engine.js', 'sprintova.js');

self.onmessage = async ({ data }) => {
  let told = 0;
  const onProgress = (rows) => {
    if (rows - told >= 500) {
      told = rows;
      self.postMessage({ progress: rows });
    }
  };
  try {
    const S = self.Sprintova;
    if (data.part) {
      const [first, end] = data.part;
      const part = await S.estimateLogRows(data.bytes, first, end, { ...data.options, onProgress });
      self.postMessage({ part }, [part.rows.buffer, part.tallies.buffer]);
      return;
    }
    const result = data.join
      ? await S.joinLogRows(data.bytes, data.join, { ...data.options, bytes: true })
      : await S.estimateLog(data.bytes, { ...data.options, onProgress, bytes: true });
    self.postMessage({ result }, [result.answer.buffer]);
  } catch (error) {
    self.postMessage({ failure: String(error && error.message ? error.message : error) });
  }
};
