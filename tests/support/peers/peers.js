'use strict';
// Loopback stand-ins for the outside analytics services, started by the tests.
//
//  - identity pool: GetId and GetCredentialsForIdentity (JSON 1.1), issuing temporary credentials
//  - event stream: a signature-checking proxy in front of the in-memory stream server from
//    tools/peers (which checks no signatures itself); every request must carry a valid
//    signature version 4 made with credentials this identity pool issued
//  - game-analytics service: init and events, gzip bodies, HMAC-SHA256 Authorization
//  - app events: form-encoded activities posts with the app's access token
//  - suspend endpoint: form-encoded posts of concatenated records; on request (forwardSuspend) it
//    also acts as the stream's HTTP ingestion front and puts every record it took on the stream
//
// Every service listens on 127.0.0.1 only, over TLS with a certificate authority made here
// for this run. A plain-HTTP control port reports what each peer received and takes
// behaviour switches. Prints one line "PEERS_READY {json}" when everything listens, and
// exits when its standard input closes (the test process went away).

const fs = require('fs');
const path = require('path');
const http = require('http');
const https = require('https');
const crypto = require('crypto');
const zlib = require('zlib');
const { execFileSync } = require('child_process');

function parseArgs(argv) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) args[argv[i].replace(/^--/, '')] = argv[i + 1];
  return args;
}

const args = parseArgs(process.argv.slice(2));
const DIR = args.dir;
const STREAM = args.stream || 'velorn-prototype-datastream';
const SHARDS = parseInt(args.shards || '2', 10);
const REGION = args.region || 'us-west-2';
const POOL_ID = args['pool-id'];
const GA_KEY = args['ga-key'];
const GA_SECRET = args['ga-secret'];
const APP_ID = args['app-id'];
const APP_TOKEN = args['app-token'];
const SUSPEND_PATH = args['suspend-path'] || '/velorn-prototype-events';
const SUSPEND_PARTITION_KEY = 'suspendEndpoint';
const kinesalite = require(path.resolve(args.modules, 'kinesalite'));

// ---------------------------------------------------------------- certificates
function makeCertificates() {
  const run = (...a) => execFileSync('openssl', a, { cwd: DIR, stdio: ['ignore', 'ignore', 'pipe'] });
  run('req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', 'ca.key',
      '-out', 'ca.pem', '-days', '2', '-subj', '/CN=Loopback Test Authority',
      '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign');
  run('req', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes', '-keyout', 'server.key',
      '-out', 'server.csr', '-subj', '/CN=127.0.0.1');
  fs.writeFileSync(path.join(DIR, 'server.ext'),
      'subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n' +
      'keyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n');
  run('x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial',
      '-out', 'server.pem', '-days', '2', '-extfile', 'server.ext');
  return {
    key: fs.readFileSync(path.join(DIR, 'server.key')),
    cert: fs.readFileSync(path.join(DIR, 'server.pem')),
  };
}

// ---------------------------------------------------------------- shared state
const received = { identity: [], stream: [], ga: [], appEvents: [], suspend: [] };
const defaultBehaviour = () => ({
  credentialLifetimeSeconds: 3600,
  failDescribe: false,
  rejectPuts: 0,          // answer this many PutRecords with a server error, forwarding nothing
  failRecordIndexes: [],  // for the next PutRecords: report these records failed and drop them
  failSuspend: 0,         // answer this many suspend posts with a server error
  forwardSuspend: false,  // put the records of accepted suspend posts on the stream
  offline: false,         // every service drops each request without an answer, as if unreachable
  dropPutAnswers: 0,      // store the records of this many PutRecords, then drop the connection unanswered
  delaySuspendMs: 0,      // take (and forward) suspend posts at once but answer this much later
});
let behaviour = defaultBehaviour();
const issued = new Map(); // access key id -> { secret, token, expiration (epoch seconds) }
let identityId = REGION + ':' + crypto.randomUUID();
let credentialSerial = 0;

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

// An unreachable service: the request goes unanswered and its connection is cut.
function dropIfOffline(req, log) {
  if (!behaviour.offline) return false;
  log.push({ path: req.url, target: req.headers['x-amz-target'] || '', verdict: 'offline' });
  req.socket.destroy();
  return true;
}

function reply(res, status, body, type) {
  const text = typeof body === 'string' ? body : JSON.stringify(body);
  res.writeHead(status, { 'Content-Type': type || 'application/json', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function amzError(res, status, type, message) {
  reply(res, status, { __type: type, message }, 'application/x-amz-json-1.1');
}

function baseType(req) {
  return (req.headers['content-type'] || '').split(';')[0].trim();
}

// ---------------------------------------------------------------- identity pool
async function identityHandler(req, res) {
  if (dropIfOffline(req, received.identity)) return;
  const body = await readBody(req);
  const target = req.headers['x-amz-target'] || '';
  const entry = { target, contentType: req.headers['content-type'] || '', signed: !!req.headers.authorization };
  received.identity.push(entry);
  const fail = (status, type, message) => { entry.verdict = type; amzError(res, status, type, message); };
  if (req.method !== 'POST') return fail(405, 'UnknownOperationException', 'POST only');
  if (baseType(req) !== 'application/x-amz-json-1.1') return fail(400, 'SerializationException', 'bad content type');
  let data;
  try { data = JSON.parse(body.toString('utf8')); } catch (e) { return fail(400, 'SerializationException', 'bad JSON'); }
  entry.body = data;
  if (target === 'AWSCognitoIdentityService.GetId') {
    if (data.IdentityPoolId !== POOL_ID) return fail(400, 'ResourceNotFoundException', 'IdentityPool not found');
    entry.verdict = 'ok';
    return reply(res, 200, { IdentityId: identityId }, 'application/x-amz-json-1.1');
  }
  if (target === 'AWSCognitoIdentityService.GetCredentialsForIdentity') {
    if (data.IdentityId !== identityId) return fail(400, 'ResourceNotFoundException', 'Identity not found');
    credentialSerial += 1;
    const accessKeyId = 'ASIALOOPBACK' + String(credentialSerial).padStart(8, '0');
    const secret = crypto.randomBytes(30).toString('base64');
    const token = crypto.randomBytes(120).toString('base64');
    const expiration = Math.floor(Date.now() / 1000) + behaviour.credentialLifetimeSeconds;
    issued.set(accessKeyId, { secret, token, expiration });
    entry.verdict = 'ok';
    entry.issued = accessKeyId;
    // The service writes the expiration as a JSON number in exponent form.
    const exponentForm = (expiration / 1e9).toFixed(9).replace(/0+$/, '') + 'E9';
    const text = '{"Credentials":{"AccessKeyId":"' + accessKeyId + '","Expiration":' + exponentForm +
        ',"SecretKey":"' + secret + '","SessionToken":"' + token + '"},"IdentityId":"' + identityId + '"}';
    return reply(res, 200, text, 'application/x-amz-json-1.1');
  }
  return fail(400, 'UnknownOperationException', 'unknown target');
}

// ---------------------------------------------------------------- signature version 4 check
function uriEncode(text) {
  return encodeURIComponent(text).replace(/[!'()*]/g, (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase());
}

function hmac(key, data) { return crypto.createHmac('sha256', key).update(data).digest(); }
function sha256Hex(data) { return crypto.createHash('sha256').update(data).digest('hex'); }

// Returns null when the signature holds, else the reason.
function checkSignature(req, body) {
  const auth = req.headers.authorization || '';
  const m = /^AWS4-HMAC-SHA256 Credential=([^/]+)\/(\d{8})\/([^/]+)\/([^/]+)\/aws4_request, ?SignedHeaders=([^,]+), ?Signature=([0-9a-f]{64})$/.exec(auth);
  if (!m) return 'IncompleteSignatureException';
  const [, keyId, date, region, service, signedHeaders, signature] = m;
  const creds = issued.get(keyId);
  if (!creds) return 'UnrecognizedClientException';
  if (region !== REGION || service !== 'kinesis') return 'InvalidSignatureException';
  if (Date.now() / 1000 > creds.expiration) return 'ExpiredTokenException';
  if (req.headers['x-amz-security-token'] !== creds.token) return 'UnrecognizedClientException';
  const names = signedHeaders.split(';');
  for (const required of ['host', 'x-amz-date', 'x-amz-target', 'x-amz-security-token'])
    if (!names.includes(required)) return 'IncompleteSignatureException';
  const amzDate = req.headers['x-amz-date'] || '';
  if (!amzDate.startsWith(date)) return 'InvalidSignatureException';
  const when = Date.parse(amzDate.replace(/^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/, '$1-$2-$3T$4:$5:$6Z'));
  if (!(Math.abs(Date.now() - when) < 15 * 60 * 1000)) return 'InvalidSignatureException';

  const [rawPath, rawQuery] = req.url.split('?');
  const canonicalPath = rawPath.split('/').map((s) => uriEncode(decodeURIComponent(s))).join('/') || '/';
  const query = (rawQuery || '').split('&').filter(Boolean).map((kv) => {
    const [k, v = ''] = kv.split('=');
    return [uriEncode(decodeURIComponent(k)), uriEncode(decodeURIComponent(v))];
  }).sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0))
    .map(([k, v]) => k + '=' + v).join('&');
  const headerLines = names.map((n) => {
    const values = [];
    for (let i = 0; i < req.rawHeaders.length; i += 2)
      if (req.rawHeaders[i].toLowerCase() === n) values.push(req.rawHeaders[i + 1].trim().replace(/\s+/g, ' '));
    return n + ':' + values.join(',') + '\n';
  }).join('');
  const canonical = [req.method, canonicalPath, query, headerLines, signedHeaders, sha256Hex(body)].join('\n');
  const scope = `${date}/${region}/${service}/aws4_request`;
  const toSign = ['AWS4-HMAC-SHA256', amzDate, scope, sha256Hex(canonical)].join('\n');
  let key = hmac('AWS4' + creds.secret, date);
  key = hmac(key, region);
  key = hmac(key, service);
  key = hmac(key, 'aws4_request');
  const expected = hmac(key, toSign).toString('hex');
  if (!crypto.timingSafeEqual(Buffer.from(expected), Buffer.from(signature))) return 'InvalidSignatureException';
  return null;
}

// ---------------------------------------------------------------- event stream proxy
let streamPort = 0;

function streamCall(target, payload, headers) {
  return new Promise((resolve, reject) => {
    const body = Buffer.isBuffer(payload) ? payload : Buffer.from(JSON.stringify(payload));
    const amzDate = new Date().toISOString().replace(/[-:]|\.\d{3}/g, '');
    const h = Object.assign({
      'Content-Type': 'application/x-amz-json-1.1',
      'X-Amz-Target': 'Kinesis_20131202.' + target,
      'X-Amz-Date': amzDate,
      'Authorization': `AWS4-HMAC-SHA256 Credential=peer/${amzDate.slice(0, 8)}/${REGION}/kinesis/aws4_request, SignedHeaders=host, Signature=0`,
    }, headers || {});
    h['Content-Length'] = body.length;
    const rq = http.request({ host: '127.0.0.1', port: streamPort, method: 'POST', path: '/', headers: h }, (rs) => {
      readBody(rs).then((b) => resolve({ status: rs.statusCode, body: b })).catch(reject);
    });
    rq.on('error', reject);
    rq.end(body);
  });
}

async function streamHandler(req, res) {
  if (dropIfOffline(req, received.stream)) return;
  const body = await readBody(req);
  const target = req.headers['x-amz-target'] || '';
  const entry = { target, contentType: req.headers['content-type'] || '' };
  received.stream.push(entry);
  try { entry.body = JSON.parse(body.toString('utf8')); } catch (e) { entry.body = null; }
  const problem = checkSignature(req, body);
  if (problem) {
    entry.verdict = problem;
    return amzError(res, problem === 'ExpiredTokenException' ? 400 : 403, problem, 'signature rejected');
  }
  const operation = target.replace(/^Kinesis_20131202\./, '');
  if (operation === 'DescribeStream' && behaviour.failDescribe) {
    entry.verdict = 'failDescribe';
    return amzError(res, 400, 'ResourceNotFoundException', 'Stream not found');
  }
  let forwardBody = body;
  let failed = [];
  if (operation === 'PutRecords') {
    if (behaviour.rejectPuts > 0) {
      behaviour.rejectPuts -= 1;
      entry.verdict = 'rejected';
      return amzError(res, 500, 'InternalFailure', 'try again');
    }
    failed = behaviour.failRecordIndexes || [];
    behaviour.failRecordIndexes = [];
    if (failed.length && entry.body && Array.isArray(entry.body.Records)) {
      const kept = entry.body.Records.filter((_, i) => !failed.includes(i));
      forwardBody = Buffer.from(JSON.stringify(Object.assign({}, entry.body, { Records: kept })));
    }
  }
  const headers = {};
  for (const name of ['content-type', 'x-amz-target', 'x-amz-date', 'authorization', 'x-amz-security-token'])
    if (req.headers[name]) headers[name] = req.headers[name];
  let answer;
  if (operation === 'PutRecords' && failed.length && entry.body && entry.body.Records &&
      entry.body.Records.length === failed.length) {
    answer = { status: 200, body: Buffer.from(JSON.stringify({ FailedRecordCount: 0, Records: [] })) };
  } else {
    answer = await streamCall(operation, forwardBody, headers);
  }
  entry.status = answer.status;
  entry.verdict = 'ok';
  if (operation === 'PutRecords' && behaviour.dropPutAnswers > 0 && answer.status === 200) {
    // Stored, but the answer never reaches the client.
    behaviour.dropPutAnswers -= 1;
    entry.verdict = 'stored, answer dropped';
    req.socket.destroy();
    return;
  }
  let out = answer.body;
  if (failed.length && answer.status === 200) {
    const result = JSON.parse(answer.body.toString('utf8'));
    const merged = [];
    let next = 0;
    for (let i = 0; i < entry.body.Records.length; i++) {
      if (failed.includes(i)) merged.push({ ErrorCode: 'ProvisionedThroughputExceededException', ErrorMessage: 'Rate exceeded' });
      else merged.push(result.Records[next++]);
    }
    out = Buffer.from(JSON.stringify({ FailedRecordCount: failed.length, Records: merged }));
    entry.verdict = 'partial';
  }
  res.writeHead(answer.status, { 'Content-Type': 'application/x-amz-json-1.1', 'Content-Length': out.length });
  res.end(out);
}

async function readStream() {
  const described = JSON.parse((await streamCall('DescribeStream', { StreamName: STREAM })).body.toString('utf8'));
  const records = [];
  for (const shard of described.StreamDescription.Shards) {
    const it = JSON.parse((await streamCall('GetShardIterator',
        { StreamName: STREAM, ShardId: shard.ShardId, ShardIteratorType: 'TRIM_HORIZON' })).body.toString('utf8'));
    let iterator = it.ShardIterator;
    for (let round = 0; round < 100 && iterator; round++) {
      const got = JSON.parse((await streamCall('GetRecords', { ShardIterator: iterator, Limit: 1000 })).body.toString('utf8'));
      for (const r of got.Records) {
        records.push({
          shardId: shard.ShardId,
          sequenceNumber: r.SequenceNumber,
          partitionKey: r.PartitionKey,
          arrival: r.ApproximateArrivalTimestamp,
          data: Buffer.from(r.Data, 'base64').toString('utf8'),
        });
      }
      if (got.Records.length === 0) break;
      iterator = got.NextShardIterator;
    }
  }
  records.sort((a, b) => (a.sequenceNumber.length - b.sequenceNumber.length) ||
      (a.sequenceNumber < b.sequenceNumber ? -1 : a.sequenceNumber > b.sequenceNumber ? 1 : 0));
  return { shards: described.StreamDescription.Shards, records };
}

// ---------------------------------------------------------------- game-analytics service
async function gaHandler(req, res) {
  if (dropIfOffline(req, received.ga)) return;
  const raw = await readBody(req);
  const entry = {
    path: req.url,
    contentType: req.headers['content-type'] || '',
    contentEncoding: req.headers['content-encoding'] || '',
  };
  received.ga.push(entry);
  const fail = (status, why) => { entry.verdict = why; reply(res, status, { error: why }); };
  const m = /^\/v2\/([^/]+)\/(init|events)$/.exec(req.url);
  if (req.method !== 'POST' || !m) return fail(404, 'not found');
  if (m[1] !== GA_KEY) return fail(401, 'unknown game key');
  entry.kind = m[2];
  const expected = crypto.createHmac('sha256', GA_SECRET).update(raw).digest('base64');
  entry.hmacValid = req.headers.authorization === expected;
  if (!entry.hmacValid) return fail(401, 'bad authorization');
  if (baseType(req) !== 'application/json') return fail(400, 'bad content type');
  let text;
  try {
    text = entry.contentEncoding === 'gzip' ? zlib.gunzipSync(raw).toString('utf8') : raw.toString('utf8');
  } catch (e) { return fail(400, 'bad gzip'); }
  try { entry.body = JSON.parse(text); } catch (e) { return fail(400, 'bad JSON'); }
  if (entry.kind === 'init') {
    if (!entry.body || typeof entry.body.platform !== 'string' || typeof entry.body.sdk_version !== 'string')
      return fail(400, 'init needs platform and sdk_version');
    entry.verdict = 'ok';
    return reply(res, 200, { enabled: true, server_ts: Math.floor(Date.now() / 1000), flags: [] });
  }
  if (!Array.isArray(entry.body)) return fail(400, 'events must be an array');
  for (const e of entry.body) {
    if (!e || typeof e.category !== 'string' || typeof e.user_id !== 'string' || typeof e.session_id !== 'string')
      return fail(400, 'event without category, user_id or session_id');
    if (e.category === 'progression' && !/^(Start|Complete|Fail)(:[A-Za-z0-9_.()!?-]{1,64}){1,3}$/.test(e.event_id))
      return fail(400, 'bad progression event_id');
    if (e.category === 'design' && !/^[A-Za-z0-9_.()!?-]{1,64}(:[A-Za-z0-9_.()!?-]{1,64}){0,4}$/.test(e.event_id))
      return fail(400, 'bad design event_id');
  }
  entry.verdict = 'ok';
  return reply(res, 200, {});
}

// ---------------------------------------------------------------- app events
async function appEventsHandler(req, res) {
  if (dropIfOffline(req, received.appEvents)) return;
  const raw = await readBody(req);
  const entry = { path: req.url, contentType: req.headers['content-type'] || '' };
  received.appEvents.push(entry);
  const fail = (status, why) => { entry.verdict = why; reply(res, status, { error: { message: why, type: 'OAuthException' } }); };
  if (req.method !== 'POST' || req.url.split('?')[0] !== '/' + APP_ID + '/activities') return fail(404, 'unknown path');
  if (baseType(req) !== 'application/x-www-form-urlencoded') return fail(400, 'bad content type');
  const fields = {};
  for (const [k, v] of new URLSearchParams(raw.toString('utf8'))) fields[k] = v;
  entry.fields = Object.assign({}, fields);
  delete entry.fields.access_token;
  entry.tokenValid = fields.access_token === APP_ID + '|' + APP_TOKEN;
  if (!entry.tokenValid) return fail(400, 'Invalid OAuth access token');
  if (!fields.anon_id || fields.application_tracking_enabled === undefined || fields.advertiser_tracking_enabled === undefined)
    return fail(400, 'missing anon_id or tracking flags');
  if (fields.event === 'CUSTOM_APP_EVENTS') {
    let list;
    try { list = JSON.parse(fields.custom_events); } catch (e) { return fail(400, 'custom_events is not JSON'); }
    if (!Array.isArray(list) || list.some((e) => !e || typeof e._eventName !== 'string'))
      return fail(400, 'custom_events must be an array of events with _eventName');
    entry.customEvents = list;
  } else if (fields.event !== 'MOBILE_APP_INSTALL') {
    return fail(400, 'unknown event');
  }
  entry.verdict = 'ok';
  return reply(res, 200, { success: true });
}

// ---------------------------------------------------------------- suspend endpoint
async function suspendHandler(req, res) {
  if (dropIfOffline(req, received.suspend)) return;
  const raw = await readBody(req);
  const entry = { path: req.url, contentType: req.headers['content-type'] || '', body: raw.toString('utf8') };
  try { entry.text = decodeURIComponent(entry.body.replace(/\+/g, ' ')); } catch (e) { entry.text = null; }
  received.suspend.push(entry);
  if (req.method !== 'POST' || req.url !== SUSPEND_PATH) { entry.verdict = 'not found'; return reply(res, 404, {}); }
  if (baseType(req) !== 'application/x-www-form-urlencoded') { entry.verdict = 'bad content type'; return reply(res, 415, {}); }
  if (behaviour.failSuspend > 0) { behaviour.failSuspend -= 1; entry.verdict = 'rejected'; return reply(res, 503, {}); }
  if (behaviour.forwardSuspend) {
    const texts = splitJsonTexts(entry.text || '');
    if (texts === null) { entry.verdict = 'not concatenated JSON'; return reply(res, 400, {}); }
    // Records that came this way carry their own partition key, so readers can tell the routes apart.
    const records = texts.map((t) => ({ Data: Buffer.from(t + '\n').toString('base64'), PartitionKey: SUSPEND_PARTITION_KEY }));
    if (records.length) {
      const put = await streamCall('PutRecords', { StreamName: STREAM, Records: records });
      entry.forwarded = put.status === 200 ? records.length : 0;
      if (put.status !== 200) { entry.verdict = 'forward failed'; return reply(res, 502, {}); }
    }
  }
  entry.verdict = 'ok';
  if (behaviour.delaySuspendMs > 0) {
    entry.delayed = behaviour.delaySuspendMs;
    await new Promise((r) => setTimeout(r, behaviour.delaySuspendMs));
    if (req.socket.destroyed) { entry.verdict = 'ok, client gone before the answer'; return; }
  }
  return reply(res, 200, {});
}

// The JSON texts of a body that is several of them written back to back, or null when it is not.
function splitJsonTexts(text) {
  const out = [];
  let depth = 0, inString = false, escaped = false, start = -1;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (inString) {
      if (escaped) escaped = false;
      else if (c === '\\') escaped = true;
      else if (c === '"') inString = false;
      continue;
    }
    if (c === '"') { if (depth === 0) return null; inString = true; }
    else if (c === '{' || c === '[') { if (depth === 0) start = i; depth += 1; }
    else if (c === '}' || c === ']') {
      depth -= 1;
      if (depth < 0) return null;
      if (depth === 0) {
        const piece = text.slice(start, i + 1);
        try { JSON.parse(piece); } catch (e) { return null; }
        out.push(piece);
      }
    } else if (depth === 0 && !/\s/.test(c)) return null;
  }
  return depth === 0 ? out : null;
}

// ---------------------------------------------------------------- control
async function controlHandler(req, res) {
  const body = await readBody(req);
  try {
    if (req.method === 'GET' && req.url === '/received') return reply(res, 200, received);
    if (req.method === 'GET' && req.url === '/stream') return reply(res, 200, await readStream());
    if (req.method === 'POST' && req.url === '/behaviour') {
      Object.assign(behaviour, JSON.parse(body.toString('utf8') || '{}'));
      return reply(res, 200, behaviour);
    }
    if (req.method === 'POST' && req.url === '/reset') {
      for (const k of Object.keys(received)) received[k] = [];
      behaviour = defaultBehaviour();
      return reply(res, 200, {});
    }
    if (req.method === 'POST' && req.url === '/expire-credentials') {
      for (const c of issued.values()) c.expiration = 0;
      return reply(res, 200, {});
    }
    return reply(res, 404, {});
  } catch (e) {
    return reply(res, 500, { error: String(e) });
  }
}

function wrap(handler) {
  return (req, res) => handler(req, res).catch((e) => { try { reply(res, 500, { error: String(e) }); } catch (_) { } });
}

function listen(server) {
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server.address().port)));
}

async function main() {
  const tls = makeCertificates();
  const kinesis = kinesalite({ createStreamMs: 0, deleteStreamMs: 0, updateStreamMs: 0, shardLimit: 10 });
  streamPort = await listen(kinesis);
  const created = await streamCall('CreateStream', { StreamName: STREAM, ShardCount: SHARDS });
  if (created.status !== 200) throw new Error('could not create the stream: ' + created.body.toString());
  for (let i = 0; i < 100; i++) {
    const d = JSON.parse((await streamCall('DescribeStream', { StreamName: STREAM })).body.toString('utf8'));
    if (d.StreamDescription && d.StreamDescription.StreamStatus === 'ACTIVE') break;
    await new Promise((r) => setTimeout(r, 20));
  }
  const ports = {
    identity: await listen(https.createServer(tls, wrap(identityHandler))),
    stream: await listen(https.createServer(tls, wrap(streamHandler))),
    ga: await listen(https.createServer(tls, wrap(gaHandler))),
    appEvents: await listen(https.createServer(tls, wrap(appEventsHandler))),
    suspend: await listen(https.createServer(tls, wrap(suspendHandler))),
    control: await listen(http.createServer(wrap(controlHandler))),
  };
  const out = { ca: path.join(DIR, 'ca.pem') };
  for (const [name, port] of Object.entries(ports))
    out[name] = (name === 'control' ? 'http' : 'https') + '://127.0.0.1:' + port;
  process.stdout.write('PEERS_READY ' + JSON.stringify(out) + '\n');
}

process.stdin.on('end', () => process.exit(0));
process.stdin.on('error', () => process.exit(0));
process.stdin.resume();
main().catch((e) => { process.stderr.write('peers: ' + (e && e.stack || e) + '\n'); process.exit(1); });
