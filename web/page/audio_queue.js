// The page's sound output, an AudioWorklet: plays the chunks of stereo
// samples the page sends, in order, and tells the page how far it got. The
// program renders its music on the page's main thread ahead of time (no
// shared memory is needed, so ordinary hosting and <iframe> embedding work);
// a render quantum that finds the queue empty after sound has begun is an
// underrun, played as silence and counted.
class ReportAudioQueue extends AudioWorkletProcessor {
  constructor() {
    super();
    this.chunks = [];  // {left, right}: Float32Arrays of equal length
    this.offset = 0;   // frames of chunks[0] already played
    this.consumed = 0;  // frames played from the queue
    this.underruns = 0;
    this.started = false;
    this.quanta = 0;
    this.port.onmessage = (event) => {
      const message = event.data;
      if (message.left) {
        this.chunks.push(message);
        this.started = true;
      } else if (message.stop) {
        this.started = false;
        this.chunks = [];
        this.offset = 0;
      }
    };
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    const wanted = left.length;
    let done = 0;
    while (done < wanted && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const count = Math.min(wanted - done, chunk.left.length - this.offset);
      left.set(chunk.left.subarray(this.offset, this.offset + count), done);
      right.set(chunk.right.subarray(this.offset, this.offset + count), done);
      done += count;
      this.offset += count;
      if (this.offset === chunk.left.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    this.consumed += done;
    if (done < wanted) {
      left.fill(0, done);
      right.fill(0, done);
      if (this.started) this.underruns++;
    }
    // About every 21 ms at 48 kHz.
    if (++this.quanta % 8 === 0) this.port.postMessage({ consumed: this.consumed, underruns: this.underruns });
    return true;
  }
}

registerProcessor('report-audio-queue', ReportAudioQueue);
