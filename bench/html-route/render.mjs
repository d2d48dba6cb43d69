// The route users take without Tolvo: the benchmark's store screenshot (gradient, headline, a
// tilted phone showing a screenshot, its soft shadow) as an HTML/CSS template, rendered to a PNG
// file by headless Chromium with one page kept open across renders, as a batch script would.
//
//   node render.mjs [iterations]     prints each render's milliseconds and the median
//   HTML_ROUTE_OUTPUT=scene.png node render.mjs   also keeps the last picture for looking at
//
// Each timed render loads the template into the open page (its screenshot decoded anew, as a
// template filled per language would be), captures the page as PNG and writes the file.
import puppeteer from 'puppeteer-core';
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const width = 1290;
const height = 2796;
const iterations = Number(process.argv[2] ?? 10);
const folder = mkdtempSync(join(tmpdir(), 'tolvo-html-route-'));

const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--hide-scrollbars', '--font-render-hinting=none'],
});
try {
    const page = await browser.newPage();
    await page.setViewport({ width, height, deviceScaleFactor: 1 });

    // The screenshot on the phone: the same 1290 × 2796 pattern as the renderer's benchmark.
    const screenshot = join(folder, 'screenshot.png');
    await page.setContent(`<canvas id="c" width="${width}" height="${height}"></canvas>`);
    const dataURL = await page.evaluate((w, h) => {
        const canvas = document.getElementById('c');
        const context = canvas.getContext('2d');
        const image = context.createImageData(w, h);
        for (let i = 0; i < w * h; ++i) {
            image.data[4 * i] = Math.floor((i % w) / 6) & 255;
            image.data[4 * i + 1] = Math.floor(i / w / 12) & 255;
            image.data[4 * i + 2] = 180;
            image.data[4 * i + 3] = 255;
        }
        context.putImageData(image, 0, 0);
        return canvas.toDataURL('image/png');
    }, width, height);
    writeFileSync(screenshot, Buffer.from(dataURL.split(',')[1], 'base64'));

    const template = (run) => `<!doctype html>
<html><head><style>
  html, body { margin: 0; width: ${width}px; height: ${height}px; overflow: hidden; }
  body { background: linear-gradient(160deg, rgb(255, 214, 171), rgb(196, 92, 161));
         font-family: Inter, sans-serif; perspective: 3200px; }
  h1 { position: absolute; top: 190px; left: 0; right: 0; margin: 0; text-align: center;
       font-size: 104px; line-height: 1.15; font-weight: 700; color: rgb(24, 24, 28); }
  h1 em { font-style: normal; color: rgb(255, 90, 60); }
  .phone { position: absolute; left: 310px; top: 840px; width: 670px; height: 1404px;
           border-radius: 110px; background: rgb(60, 40, 48); padding: 22px; box-sizing: border-box;
           transform: rotateX(6deg) rotateY(-22deg);
           box-shadow: 60px 90px 160px rgba(40, 10, 40, 0.45), 0 0 0 6px rgb(102, 61, 73); }
  .phone img { width: 100%; height: 100%; border-radius: 90px; display: block; object-fit: cover; }
  .island { position: absolute; left: 50%; top: 52px; width: 190px; height: 56px; margin-left: -95px;
            border-radius: 28px; background: black; }
</style></head>
<body>
  <h1>Track every <em>run</em><br>in one glance ${run}</h1>
  <div class="phone"><img src="file://${screenshot}?${run}"><div class="island"></div></div>
</body></html>`;

    const templateFile = join(folder, 'template.html');
    const times = [];
    for (let run = -2; run < iterations; ++run) {
        const start = performance.now();
        writeFileSync(templateFile, template(run < 0 ? '' : '\u200b'.repeat(run % 2)));
        await page.goto(`file://${templateFile}`, { waitUntil: 'load' });
        await page.screenshot({ path: join(folder, `scene-${run}.png`), type: 'png' });
        const elapsed = performance.now() - start;
        if (run >= 0)
            times.push(elapsed);
    }
    if (process.env.HTML_ROUTE_OUTPUT)
        copyFileSync(join(folder, `scene-${iterations - 1}.png`), process.env.HTML_ROUTE_OUTPUT);
    times.sort((a, b) => a - b);
    const median = times[Math.floor(times.length / 2)];
    console.log(`html_route_ms ${times.map((t) => t.toFixed(0)).join(' ')}`);
    console.log(`html_route_median_ms ${median.toFixed(0)}`);
} finally {
    await browser.close();
    rmSync(folder, { recursive: true, force: true });
}
