// Drives a headless Tolvo through the official MCP TypeScript SDK client over "tolvo --mcp".
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const executable = process.env.TOLVO_EXECUTABLE;
const fixture = process.env.TOLVO_FIXTURE_PROJECT;

// Folders of its own, so the run never touches the user's data or a running Tolvo.
function makeHome() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tolvo-sdk-'));
  for (const sub of ['data', 'config', 'cache', 'runtime']) fs.mkdirSync(path.join(root, sub), { mode: 0o700 });
  const env = {
    PATH: process.env.PATH ?? '/usr/bin:/bin',
    HOME: root,
    XDG_DATA_HOME: path.join(root, 'data'),
    XDG_CONFIG_HOME: path.join(root, 'config'),
    XDG_CACHE_HOME: path.join(root, 'cache'),
    XDG_RUNTIME_DIR: path.join(root, 'runtime'),
    QT_QPA_PLATFORM: 'offscreen',
    LANG: 'en_US.UTF-8',
    LC_ALL: 'en_US.UTF-8',
  };
  if (process.env.TOLVO_RESOURCE_DIR) env.TOLVO_RESOURCE_DIR = process.env.TOLVO_RESOURCE_DIR;
  return { root, env, socket: path.join(root, 'data', 'dev.fernhollow.tolvo', 'mcp.sock') };
}

function canConnect(socket) {
  return new Promise((resolve) => {
    const client = net.connect(socket);
    client.once('connect', () => { client.destroy(); resolve(true); });
    client.once('error', () => resolve(false));
  });
}

async function waitFor(condition, timeoutMs, what) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`timed out waiting for ${what}`);
}

function exited(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) resolve(child.exitCode);
    else child.once('exit', (code) => resolve(code));
  });
}

function resultJSON(result) {
  assert.equal(result.isError ?? false, false, JSON.stringify(result));
  return JSON.parse(result.content[0].text);
}

test('the SDK client lists, describes and pings a project over tolvo --mcp', { timeout: 60000 }, async () => {
  assert.ok(executable, 'TOLVO_EXECUTABLE names the executable');
  const home = makeHome();
  const project = path.join(home.root, 'Golden.tolvo');
  fs.cpSync(fixture, project, { recursive: true });
  const app = spawn(executable, [project], { env: home.env, stdio: 'ignore' });
  try {
    await waitFor(() => canConnect(home.socket), 20000, 'the application to listen');

    const transport = new StdioClientTransport({ command: executable, args: ['--mcp'], env: home.env, stderr: 'pipe' });
    const client = new Client({ name: 'tolvo-e2e', version: '1.0.0' });
    await client.connect(transport, { timeout: 15000 });
    assert.equal(client.getServerVersion()?.name, 'tolvo');
    assert.ok(client.getServerCapabilities()?.tools);

    await client.ping();

    const { tools } = await client.listTools();
    const names = tools.map((tool) => tool.name);
    assert.deepEqual(names.slice(0, 2), ['list_documents', 'get_document']);
    for (const tool of tools) assert.equal(tool.inputSchema.type, 'object');

    const { documents } = resultJSON(await client.callTool({ name: 'list_documents', arguments: {} }));
    assert.equal(documents.length, 1);
    assert.equal(documents[0].name, 'Golden');
    assert.equal(documents[0].path, project);
    assert.equal(documents[0].frontmost, true);

    const described = resultJSON(await client.callTool({ name: 'get_document', arguments: { document_id: documents[0].id } }));
    assert.deepEqual(described.scenes.map((scene) => scene.name), ['Scene 1', 'Ünïcödé “quoted” ✓']);

    // A rendered scene arrives as a PNG image item whose longest side is max_side.
    const rendered = await client.callTool({ name: 'render_scene', arguments: { scene_id: described.scenes[0].id, max_side: 256 } });
    assert.equal(rendered.isError ?? false, false, JSON.stringify(rendered));
    assert.equal(rendered.content[1].type, 'image');
    assert.equal(rendered.content[1].mimeType, 'image/png');
    const png = Buffer.from(rendered.content[1].data, 'base64');
    assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
    assert.equal(Math.max(png.readUInt32BE(16), png.readUInt32BE(20)), 256);
    assert.match(rendered.content[0].text, /rendered at \d+×\d+\.$/);

    const failed = await client.callTool({ name: 'get_document', arguments: { document_id: 'missing' } });
    assert.equal(failed.isError, true);
    assert.match(failed.content[0].text, /^No open project has id missing\./);

    // A data tool: rows written into a new collection come back through get_collection.
    const created = resultJSON(await client.callTool({ name: 'create_collection', arguments: { name: 'E2E copy', fields: [{ name: 'headline', type: 'text' }] } }));
    const written = resultJSON(await client.callTool({
      name: 'write_rows',
      arguments: { collection_id: created.id, rows: [{ row_id: created.rows[0].id, values: { headline: 'Plan “ahead” ✓' } }, { values: { headline: 'Second' } }] },
    }));
    assert.equal(written.row_count, 2);
    const read = resultJSON(await client.callTool({ name: 'get_collection', arguments: { collection_id: 'e2e COPY' } }));
    assert.deepEqual(read.rows.map((row) => row.label), ['Plan “ahead” ✓', 'Second']);
    const refused = await client.callTool({ name: 'write_rows', arguments: { collection_id: created.id, rows: [{ values: { headline: 1 } }] } });
    assert.equal(refused.isError, true);
    assert.equal(refused.content[0].text, 'Row 1, headline: give a string, or null to clear it.');

    await client.close();
  } finally {
    app.kill('SIGTERM');
    const code = await exited(app);
    assert.equal(code, 0);
    assert.equal(fs.existsSync(home.socket), false, 'the socket goes with the application');
    fs.rmSync(home.root, { recursive: true, force: true });
  }
});
