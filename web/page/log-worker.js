// Answers a log away from the page, so that the page stays responsive
// however long the log is; the page ends this worker to cancel.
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
    const result = await self.Sprintova.estimateLog(data.bytes, { ...data.options, onProgress, bytes: true });
    self.postMessage({ result }, [result.answer.buffer]);
  } catch (error) {
    self.postMessage({ failure: String(error && error.message ? error.message : error) });
  }
};
